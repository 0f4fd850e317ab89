/*
 * Asks through the print dialog for a printer or a PDF file, and for the whole sheet or the board
 * page alone. It then paints to the printer or writes the file, and shows any failure in a message
 * box; a cancelled dialog returns at once.
 */
#include "game/worksheet_print.h"

#include <QPagedPaintDevice>

#include "game/worksheet.h"
#include "ui/message_boxes.h"
#include "ui/print_dialogs.h"
#include "ui/screen_context.h"

void printWorksheet(ScreenContext& ctx, QWidget* parent, const Worksheet& sheet) {
    const PrintTarget target =
        ctx.printing.choosePrinter(parent, worksheetTitle(sheet.number),
                                   {QStringLiteral("Ganzes Arbeitsblatt (für die Lehrkraft)"),
                                    QStringLiteral("Nur das Brett (für die Schüler)")});
    if (!target.chosen())
        return;
    // The second choice (index 1) is the board page alone; any other choice prints the whole
    // sheet.
    const WorksheetPages pages =
        target.content == 1 ? WorksheetPages::BoardOnly : WorksheetPages::Full;
    QString problem;
    if (target.printer) {
        if (!paintWorksheet(*target.printer, sheet, pages))
            problem = QStringLiteral("Bitte prüfen Sie den Drucker.");
    } else if (const data::Status written = writeWorksheetFile(target.pdfFile, sheet, pages);
               !written) {
        problem = written.error();
    }
    if (problem.isEmpty())
        return;
    MsgRequest request;
    request.title = QStringLiteral("Arbeitsblatt drucken");
    request.text =
        QStringLiteral("Das Arbeitsblatt konnte nicht gedruckt werden.\n\n%1").arg(problem);
    request.icon = MsgIcon::Exclamation;
    ctx.messages.ask(parent, request);
}

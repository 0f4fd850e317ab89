/*
 * Asks where a document should be printed. When there are several contents, a message box built by
 * makeMessageBox first asks which one to print. Then the system print dialog opens on a
 * high-resolution A4 printer. choosePrinter returns either that printer, owned by the returned
 * target, or only the PDF file name when the user chose to print into a file, so the caller writes
 * that file itself. A cancel at either step returns an empty target.
 */
#include "ui/print_dialogs.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "ui/message_boxes.h"

namespace {

// Asks which of the contents to print, in the game's look, before the print dialog: a button
// for each (the first is the default) and "Abbrechen". The index chosen, or -1.
int chooseContent(QWidget* parent, const QString& documentName, const QStringList& contents) {
    MsgRequest request;
    request.title = QStringLiteral("Drucken: ") + documentName;
    request.text = QStringLiteral("Was soll gedruckt werden?");
    request.icon = MsgIcon::Question;
    const std::unique_ptr<QMessageBox> box = makeMessageBox(parent, request);
    const QList<QAbstractButton*> made = box->buttons();
    // The buttons makeMessageBox created are removed and deleted, but their font is kept first so
    // the new buttons look the same; a box without buttons lends its own font instead.
    const QFont buttonFont = made.isEmpty() ? box->font() : made.first()->font();
    for (QAbstractButton* button : made) {
        box->removeButton(button);
        delete button;
    }
    QList<QPushButton*> choices;
    for (const QString& content : contents)
        choices << box->addButton(content, QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    // choices.first() needs a non-empty contents list; choosePrinter only calls this with more
    // than one entry.
    box->setDefaultButton(choices.first());
    box->setEscapeButton(cancel);
    for (QAbstractButton* button : box->buttons()) {
        button->setFont(buttonFont);
        button->setCursor(Qt::CrossCursor);
        // Long captions: the whole text, with the padding on both sides.
        const QFontMetrics metrics(buttonFont);
        // For example, a caption 200 pixels wide in a font 20 pixels high gives a button at least
        // 240 pixels wide.
        button->setMinimumWidth(metrics.horizontalAdvance(button->text()) + 2 * metrics.height());
    }
    box->exec();
    // The cancel button is not in choices, so indexOf gives -1 for it, which the caller reads as
    // cancelled.
    return int(choices.indexOf(qobject_cast<QPushButton*>(box->clickedButton())));
}

}  // namespace

PrintTarget QtPrintDialogs::choosePrinter(QWidget* parent, const QString& documentName,
                                          const QStringList& contents) {
    PrintTarget target;
    // With one content or none there is nothing to ask, and content stays 0.
    if (contents.size() > 1) {
        target.content = chooseContent(parent, documentName, contents);
        if (target.content < 0)
            return {};
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(documentName);
    printer->setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(printer.get(), parent);
    dialog.setWindowTitle(QStringLiteral("Drucken: ") + documentName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // A PDF file is returned only by its name, and the printer is destroyed on return, so nothing
    // is painted into that file here.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        target.pdfFile = printer->outputFileName();
    else
        target.printer = std::move(printer);
    return target;
}

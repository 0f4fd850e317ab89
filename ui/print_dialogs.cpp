#include "ui/print_dialogs.h"

#include <QButtonGroup>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

PrintTarget QtPrintDialogs::choosePrinter(QWidget* parent, const QString& documentName,
                                          const QStringList& contents) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(documentName);
    printer->setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(printer.get(), parent);
    dialog.setWindowTitle(QStringLiteral("Drucken: ") + documentName);
    QButtonGroup choices;
    if (contents.size() > 1) {
        // The dialog takes the tab over.
        auto* tab = new QWidget;
        tab->setWindowTitle(QStringLiteral("Umfang"));
        auto* layout = new QVBoxLayout(tab);
        for (qsizetype i = 0; i < contents.size(); ++i) {
            auto* option = new QRadioButton(contents[i], tab);
            option->setChecked(i == 0);
            choices.addButton(option, int(i));
            layout->addWidget(option);
        }
        layout->addStretch();
        dialog.setOptionTabs({tab});
    }
    PrintTarget target;
    if (dialog.exec() != QDialog::Accepted)
        return target;
    target.content = qMax(0, choices.checkedId());
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        target.pdfFile = printer->outputFileName();
    else
        target.printer = std::move(printer);
    return target;
}

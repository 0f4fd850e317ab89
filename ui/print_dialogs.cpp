#include "ui/print_dialogs.h"

#include <QPrintDialog>
#include <QPrinter>

std::unique_ptr<QPagedPaintDevice> QtPrintDialogs::choosePrinter(QWidget* parent,
                                                                 const QString& documentName) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(documentName);
    printer->setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(printer.get(), parent);
    dialog.setWindowTitle(QStringLiteral("Drucken: ") + documentName);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

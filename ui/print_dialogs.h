#pragma once

#include <QString>
#include <memory>

class QPagedPaintDevice;
class QWidget;

// Every print dialog of the program goes through this interface, so that tests can answer it
// (for example with a PDF file to read back).
class PrintDialogs {
  public:
    virtual ~PrintDialogs() = default;
    // Asks where to print the document named documentName. The device to paint it on, or
    // nullptr when the dialog was cancelled. The document is complete once the painter on it
    // has ended.
    virtual std::unique_ptr<QPagedPaintDevice> choosePrinter(QWidget* parent,
                                                             const QString& documentName) = 0;
};

// The system's print dialog; besides the printers it offers saving as a PDF file.
class QtPrintDialogs : public PrintDialogs {
  public:
    std::unique_ptr<QPagedPaintDevice> choosePrinter(QWidget* parent,
                                                     const QString& documentName) override;
};

#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QPagedPaintDevice;
class QWidget;

// Where the print dialog sends a document: a printer to paint on, or the PDF file the user
// chose to print into. A PDF file is written by the caller, so that it can be written whole or
// not at all (see writeWorksheetFile) instead of painted straight into the file.
struct PrintTarget {
    std::unique_ptr<QPagedPaintDevice> printer;  // null for a PDF file or a cancelled dialog
    QString pdfFile;                             // the PDF file chosen instead of a printer
    int content = 0;  // which of the contents offered was chosen (0 when none were offered)

    // False when the dialog was cancelled.
    bool chosen() const { return printer || !pdfFile.isEmpty(); }
};

// Every print dialog of the program goes through this interface, so that tests can answer it
// (for example with a PDF file to read back).
class PrintDialogs {
  public:
    virtual ~PrintDialogs() = default;
    // Asks where to print the document named documentName and, when contents names more than
    // one, which of them (the first is preselected). The document is complete once the painter
    // on the printer has ended.
    virtual PrintTarget choosePrinter(QWidget* parent, const QString& documentName,
                                      const QStringList& contents = {}) = 0;
};

// The system's print dialog; besides the printers it offers saving as a PDF file. More than one
// content is asked about first, in a box of the game's look with a button for each and
// "Abbrechen".
class QtPrintDialogs : public PrintDialogs {
  public:
    PrintTarget choosePrinter(QWidget* parent, const QString& documentName,
                              const QStringList& contents = {}) override;
};

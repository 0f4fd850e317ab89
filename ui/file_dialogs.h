#pragma once

#include <QString>

class QWidget;

// Every file dialog of the program goes through this interface, so that tests can answer it
// with a file of their own.
class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // Asks for an existing file to read. filter as the dialog takes it ("Textdateien (*.txt)").
    // Empty when the dialog was cancelled.
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& filter) = 0;
    // Asks for a file to write, proposing suggested; the dialog asks before a file is replaced.
    // Empty when the dialog was cancelled.
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& suggested,
                             const QString& filter) = 0;
};

// The system's file dialogs.
class QtFileDialogs : public FileDialogs {
  public:
    QString openFile(QWidget* parent, const QString& caption, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& caption, const QString& suggested,
                     const QString& filter) override;
};

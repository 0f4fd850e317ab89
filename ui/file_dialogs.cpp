/*
 * Forwards both dialog requests to QFileDialog's static functions and returns whatever path they
 * give back.
 */
#include "ui/file_dialogs.h"

#include <QFileDialog>

QString QtFileDialogs::openFile(QWidget* parent, const QString& caption, const QString& filter) {
    // The empty directory argument leaves the starting folder up to QFileDialog.
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString QtFileDialogs::saveFile(QWidget* parent, const QString& caption, const QString& suggested,
                                const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

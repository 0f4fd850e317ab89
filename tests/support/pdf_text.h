#pragma once

#include <QString>
#include <QStringList>

// The text of a PDF file as pdftotext (poppler-utils) reads it back. On failure (pdftotext
// missing, the file unreadable) the result is empty and error says why.
struct PdfText {
    QString text;   // all pages, in reading order
    QString error;  // empty when read
};
// layout: keep the physical layout, so that each row of the board stands on one line.
PdfText readPdf(const QString& file, bool layout = false, int firstPage = 0, int lastPage = 0);

// The board's letters as the worksheet's first page shows them: the text between the name line
// and the box for the pupil's words, without blanks (90 letters when all are there).
QString worksheetLetters(const QString& file, QString& error);

// The blank-separated words of text.
QStringList wordsOf(const QString& text);

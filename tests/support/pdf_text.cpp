/*
 * Reads PDF files back as text by running pdftotext, and cuts the worksheet's board letters out of
 * that text. readPdf builds the options, runs the tool and returns either its output or an error.
 * worksheetLetters reads page 1 with layout kept and takes the text between two markers.
 */
#include "pdf_text.h"

#include <QProcess>
#include <QRegularExpression>

PdfText readPdf(const QString& file, bool layout, int firstPage, int lastPage) {
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    if (firstPage > 0)
        args << QStringLiteral("-f") << QString::number(firstPage);
    if (lastPage > 0)
        args << QStringLiteral("-l") << QString::number(lastPage);
    // The output file "-" makes pdftotext write to standard output, which is read below.
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << file << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), args);
    if (!process.waitForStarted(10000)) {
        return {
            QString(),
            QStringLiteral("pdftotext did not start (scripts/setup.sh installs poppler-utils)")};
    }
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return {QString(), QStringLiteral("pdftotext failed on %1: %2")
                               .arg(file, QString::fromUtf8(process.readAllStandardError()))};
    }
    return {QString::fromUtf8(process.readAllStandardOutput()), QString()};
}

QString worksheetLetters(const QString& file, QString& error) {
    const PdfText page = readPdf(file, true, 1, 1);
    error = page.error;
    const qsizetype from = page.text.indexOf(QStringLiteral("Name:"));
    const qsizetype to = page.text.indexOf(QStringLiteral("Meine Wörter:"));
    // A failed read leaves the text empty, so both searches give -1 and readPdf's error is kept. A
    // word box found before the name line also lands here.
    if (from < 0 || to < from) {
        if (error.isEmpty())
            error = QStringLiteral("no name line or word box on page 1");
        return QString();
    }
    // from + 5 skips "Name:"; with from 10 and to 40 this takes 25 characters, ending just before
    // "Meine Wörter:". Newlines between board rows go too.
    QString letters =
        page.text.mid(from + 5, to - from - 5).remove(QRegularExpression(QStringLiteral("\\s")));
    return letters;
}

QStringList wordsOf(const QString& text) {
    // SkipEmptyParts drops the empty pieces from leading or trailing blanks: "  a b " gives "a"
    // and "b", and blank text gives an empty list.
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

#include <QGuiApplication>
#include <QPdfWriter>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "game/board_text.h"
#include "game/worksheet.h"
#include "support/pdf_text.h"

namespace {

const QString kBoard = QStringLiteral("MOEWEQQQQQ") + QStringLiteral("GRUESSEQQQ") +
                       QStringLiteral("TORQQQQQQQ") + QStringLiteral("ABCDEFGHIJ") +
                       QStringLiteral("KLMNOPQRST") + QStringLiteral("UVWXYZABCD") +
                       QString(30, QLatin1Char('Z'));

board::Letters lettersOf(const QString& text) {
    QString error;
    const std::optional<board::Letters> letters = board::fromText({text}, error);
    if (!letters)
        qFatal("bad board: %s", qPrintable(error));
    return *letters;
}

// count different made-up words of 2 to 14 letters, always the same ones.
QStringList madeUpWords(int count) {
    QSet<QString> seen;
    QStringList words;
    std::uint32_t x = 12345;
    while (words.size() < count) {
        const int length = 2 + static_cast<int>(words.size() % 13);
        QString word;
        for (int i = 0; i < length; ++i) {
            x = x * 1103515245u + 12345u;
            word += QLatin1Char(char('A' + (x >> 16) % 26));
        }
        if (!seen.contains(word)) {
            seen.insert(word);
            words.append(word);
        }
    }
    return words;
}

}  // namespace

// The worksheet: the words grouped by length, and the PDF's text read back.
class WorksheetTest : public QObject {
    Q_OBJECT
  private slots:
    void groups() {
        const auto groups = wordsByLength({"TOR", "GRUESSE", "TO", "ROT", "AB", "MOEWE", "ART"});
        QCOMPARE(groups.size(), std::size_t(4));
        QCOMPARE(groups[0], (std::pair<int, QStringList>{7, {"GRUESSE"}}));
        QCOMPARE(groups[1], (std::pair<int, QStringList>{5, {"MOEWE"}}));
        QCOMPARE(groups[2], (std::pair<int, QStringList>{3, {"ART", "ROT", "TOR"}}));
        QCOMPARE(groups[3], (std::pair<int, QStringList>{2, {"AB", "TO"}}));
        QVERIFY(wordsByLength({}).empty());
    }

    // Guards the point of the sheet: every word of the board and all 90 letters are in the PDF
    // as text, however many pages the words take; each group says its count.
    void pdfText_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("pages");
        QTest::newRow("German, a few words") << int(Language::deutsch) << 5 << 2;
        QTest::newRow("English, words over several pages") << int(Language::english) << 1500 << 5;
        QTest::newRow("no word on the board") << int(Language::deutsch) << 0 << 2;
    }
    void pdfText() {
        QFETCH(int, language);
        QFETCH(int, words);
        QFETCH(int, pages);
        Worksheet sheet;
        sheet.letters = lettersOf(kBoard);
        sheet.number = 48213;
        sheet.language = Language(language);
        sheet.words =
            words == 5 ? QStringList{"MOEWE", "GRUESSE", "TO", "TOR", "ROT"} : madeUpWords(words);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("blatt.pdf"));
        QPdfWriter pdf(file);
        pdf.setResolution(300);
        QVERIFY(paintWorksheet(pdf, sheet));

        const PdfText read = readPdf(file);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QVERIFY2(read.text.count(u'\f') >= pages,
                 qPrintable(QStringLiteral("%1 pages").arg(read.text.count(u'\f'))));
        QVERIFY(read.text.contains(QStringLiteral("Brett-Nr. 48213")));
        QVERIFY(read.text.contains(QStringLiteral("Name:")));
        QVERIFY(read.text.contains(QStringLiteral("Sprache: ") + languageName(sheet.language)));
        const QStringList tokens = wordsOf(read.text);
        const QSet<QString> printed(tokens.begin(), tokens.end());
        for (const QString& word : sheet.words)
            QVERIFY2(printed.contains(word), qPrintable(word + QStringLiteral(" is missing")));
        for (const auto& [length, group] : wordsByLength(sheet.words)) {
            const QString heading =
                QStringLiteral("%1 Buchstaben: %2 %3")
                    .arg(length)
                    .arg(group.size())
                    .arg(group.size() == 1 ? QStringLiteral("Wort") : QStringLiteral("Wörter"));
            QVERIFY2(read.text.contains(heading), qPrintable(heading));
        }

        QString error;
        const QString letters = worksheetLetters(file, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(letters, kBoard);
    }

    // A file that cannot be written is reported, not a crash.
    void unwritableFile() {
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath(QStringLiteral("no/such/folder/blatt.pdf")));
        Worksheet sheet;
        sheet.letters = lettersOf(kBoard);
        QVERIFY(!paintWorksheet(pdf, sheet));
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    WorksheetTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_worksheet.moc"

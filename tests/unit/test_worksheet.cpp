#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        // A German board spells umlauts and ß out; the sheet says how.
        QCOMPARE(read.text.contains(QString::fromUtf8(kBoardSpelling)),
                 sheet.language == Language::deutsch);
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

    // "Nur das Brett": the board page alone, for the pupils, without a word of the solutions.
    void boardOnly() {
        Worksheet sheet;
        sheet.letters = lettersOf(kBoard);
        sheet.number = 48213;
        sheet.words = madeUpWords(1500);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("brett.pdf"));
        const data::Status written = writeWorksheetFile(file, sheet, WorksheetPages::BoardOnly);
        QVERIFY2(written.ok(), qPrintable(written.error()));
        const PdfText read = readPdf(file);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.text.count(u'\f'), 1);
        QVERIFY(read.text.contains(QString::fromUtf8(kBoardSpelling)));
        QVERIFY(read.text.contains(QStringLiteral("Seite 1")));
        QVERIFY(!read.text.contains(QStringLiteral("Lösungen")));
        const QStringList tokens = wordsOf(read.text);
        for (const QString& word : sheet.words) QVERIFY2(!tokens.contains(word), qPrintable(word));
        QString error;
        QCOMPARE(worksheetLetters(file, error), kBoard);
    }

    // The PDF file is written whole or not at all: a write that fails part-way (the file size
    // limit stands for a full disk), a device, a folder, a link or a missing folder leave what
    // was there and no temporary file, and say so; a good write replaces an older sheet.
    void fileWrittenWholeOrNotAtAll_data() {
        QTest::addColumn<QString>("target");  // "dir/..." lies in a fresh folder
        QTest::addColumn<QString>("before");  // what the folder holds: "file", "link", "folder"
        // Bytes a file may have; 0: no limit; below 0: the sheet's size less that many bytes.
        QTest::addColumn<qint64>("sizeLimit");
        QTest::addColumn<bool>("ok");
        QTest::newRow("new file") << "dir/blatt.pdf"
                                  << "" << qint64(0) << true;
        QTest::newRow("older sheet replaced") << "dir/blatt.pdf"
                                              << "file" << qint64(0) << true;
        QTest::newRow("disk full after 12 KB") << "dir/blatt.pdf"
                                               << "" << qint64(12 * 1024) << false;
        QTest::newRow("disk full, older sheet kept") << "dir/blatt.pdf"
                                                     << "file" << qint64(12 * 1024) << false;
        QTest::newRow("disk full at once") << "dir/blatt.pdf"
                                           << "file" << qint64(1) << false;
        // The last bytes leave the file's buffer only when it is closed.
        QTest::newRow("disk full at the last bytes") << "dir/blatt.pdf"
                                                     << "" << qint64(-10) << false;
        QTest::newRow("device that is always full") << "/dev/full"
                                                    << "" << qint64(0) << false;
        QTest::newRow("a folder") << "dir/blatt.pdf"
                                  << "folder" << qint64(0) << false;
        QTest::newRow("a link") << "dir/blatt.pdf"
                                << "link" << qint64(0) << false;
        QTest::newRow("missing folder") << "dir/fehlt/blatt.pdf"
                                        << "" << qint64(0) << false;
    }
    void fileWrittenWholeOrNotAtAll() {
        QFETCH(QString, target);
        QFETCH(QString, before);
        QFETCH(qint64, sizeLimit);
        QFETCH(bool, ok);
        QTemporaryDir dir;
        const QString path = target.startsWith(u"dir/") ? dir.filePath(target.mid(4)) : target;
        const QByteArray older("%PDF-1.4 an older sheet\n");
        const QString linked = dir.filePath(QStringLiteral("anderswo.txt"));
        if (before == u"file" || before == u"link") {
            QFile file(before == u"file" ? path : linked);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(older), older.size());
        }
        if (before == u"link")
            QVERIFY(QFile::link(linked, path));
        if (before == u"folder")
            QVERIFY(QDir().mkdir(path));
        const QStringList entriesBefore =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

        Worksheet sheet;
        sheet.letters = lettersOf(kBoard);
        sheet.number = 48213;
        sheet.words = madeUpWords(1500);
        if (sizeLimit < 0) {
            QTemporaryDir other;
            const QString whole = other.filePath(QStringLiteral("ganz.pdf"));
            QVERIFY(writeWorksheetFile(whole, sheet, WorksheetPages::Full).ok());
            sizeLimit += QFileInfo(whole).size();
        }
        data::Status written = data::Status::success();
        {
            // A write beyond the limit fails with "file too large", as on a full disk.
            rlimit saved{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
            const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
            if (sizeLimit > 0) {
                rlimit limited = saved;
                limited.rlim_cur = rlim_t(sizeLimit);
                QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
            }
            written = writeWorksheetFile(path, sheet, WorksheetPages::Full);
            setrlimit(RLIMIT_FSIZE, &saved);
            signal(SIGXFSZ, oldHandler);
        }
        QCOMPARE(written.ok(), ok);
        const QStringList entriesAfter =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        if (ok) {
            const PdfText read = readPdf(path);
            QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
            QVERIFY(read.text.contains(QStringLiteral("Brett-Nr. 48213")));
            QCOMPARE(entriesAfter, QStringList{QStringLiteral("blatt.pdf")});
            return;
        }
        QVERIFY2(written.error().contains(QDir::toNativeSeparators(path)),
                 qPrintable(written.error()));
        // Nothing new in the folder, and what was there is as it was.
        QCOMPARE(entriesAfter, entriesBefore);
        if (before == u"file" || before == u"link") {
            QFile file(before == u"file" ? path : linked);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), older);
        }
        if (before == u"link")
            QVERIFY(QFileInfo(path).isSymLink());
        if (target == u"/dev/full")
            QVERIFY(!QFileInfo(path).isFile());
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

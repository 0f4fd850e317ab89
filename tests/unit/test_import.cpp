/*
 * Tests the word import into dictionary files, word normalisation, how list files are decoded, why
 * lines are left out, and the creation of the highscore file. The helpers write raw list files,
 * read the stored words back through DataFiles and RowSet, build UTF-16 bytes with a byte order
 * mark, and cap the size of files the process may write. Every test function shares one temporary
 * folder, and init() empties it before each function and each data row. Nearly every test calls
 * importWords and then compares the counts it fills in, plus either the words stored or the
 * dictionary's bytes.
 */
#include <signal.h>
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "data/data_files.h"
#include "data/rowset.h"
#include "data/schema.h"
#include "data/text_decode.h"
#include "data/word_import.h"
#include "support/fixture_data.h"

using data::ImportCounts;
using data::ImportOptions;
using data::normaliseWord;

namespace {

// Creates or truncates the file and writes the bytes exactly as given, with no change of encoding
// or line ends, so each test controls the raw content; a failed open is recorded through QVERIFY.
void writeList(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Opens the dictionary named baseName in folder with the word query and returns column 0 of each
// record, decoded as UTF-8; on failure it returns a single "<error>" entry, so a comparison fails
// and prints the reason instead of an empty list.
QStringList wordsIn(const QString& folder, const QString& baseName) {
    data::DataFiles files(folder);
    data::RowSet rows;
    const data::Status status = files.open(rows, baseName, data::schema::kWortQuery);
    if (!status)
        return {QStringLiteral("<%1>").arg(status.error())};
    QStringList words;
    for (int i = 0; i < rows.recordCount(); ++i) {
        const std::string_view text = rows.textAt(i, 0);
        words << QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return words;
}

// A missing file yields an empty array, the same as an empty file, so a before/after comparison
// only shows that the bytes did not change.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines joined with a line end, and one more at the end when asked.
QString joined(const QStringList& lines, const QString& lineEnd, bool finalBreak) {
    // For example, joined({"a", "b"}, "\r\n", true) gives "a\r\nb\r\n", and with finalBreak false
    // gives "a\r\nb".
    return lines.join(lineEnd) + (finalBreak ? lineEnd : QString());
}

// Starts with the byte order mark for the chosen order, then writes each UTF-16 code unit as two
// bytes; for example, Ä (U+00C4) becomes C4 00 in little-endian and 00 C4 in big-endian.
QByteArray utf16(const QString& text, bool littleEndian) {
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        bytes += littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1}
                              : QByteArray{&high, 1} + QByteArray{&low, 1};
    }
    return bytes;
}

// Lowers the soft limit on the size of files this process writes (a full disk as SQLite sees
// it: a write fails part way) and restores it when it leaves.
class FileSizeLimit {
  public:
    // SIGXFSZ is ignored so that a write past the limit fails with an error that SQLite can
    // report, instead of the signal ending the test process; only the soft limit changes, and m_ok
    // is false when setrlimit refuses the new value.
    explicit FileSizeLimit(rlim_t bytes) {
        ::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // Restores the limit that was in force before; SIGXFSZ stays ignored after this point.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    bool ok() const { return m_ok; }

  private:
    rlimit m_saved{};
    bool m_ok = false;
};

}  // namespace

// The temporary folder lives as long as the test object, so files written by one test function
// stay until init() runs for the next one.
class ImportTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

  private slots:
    // Removes only regular files, which is enough because the tests create only files; without
    // this step a dictionary left by an earlier row would change the counts and the expectation
    // that no file exists.
    void init() {
        QVERIFY(m_dir.isValid());
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files)) {
            QVERIFY(QFile::remove(path(name)));
        }
    }

    // The dictionary form of a word, or rejection (empty expected).
    void normalise_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower case") << "haus" << true << "HAUS";
        QTest::newRow("surrounding blanks and CR") << "  Haus\r" << true << "HAUS";
        QTest::newRow("upper umlaut") << "Äpfel" << true << "AEPFEL";
        QTest::newRow("lower umlauts") << "übermöbelähnlich" << true << "UEBERMOEBELAEHNLICH";
        QTest::newRow("sharp s") << "Straße" << true << "STRASSE";
        QTest::newRow("capital sharp s") << "STRAẞE" << true << "STRASSE";
        // Ö is spelt out as OE, so the single input letter passes the two-letter minimum that
        // rejects "a" below.
        QTest::newRow("one umlaut makes two letters") << "Ö" << true << "OE";
        QTest::newRow("two letters") << "ab" << true << "AB";
        QTest::newRow("one letter") << "a" << true << "";
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("hyphen") << "E-Mail" << true << "";
        QTest::newRow("apostrophe") << "o'neil" << false << "";
        QTest::newRow("digit") << "abc1" << true << "";
        QTest::newRow("inner blank") << "New York" << false << "";
        QTest::newRow("other accent") << "Café" << true << "";
        QTest::newRow("english plain") << "Zebra" << false << "ZEBRA";
        // In English mode umlauts and ß are refused, not spelt out as they are in German mode.
        QTest::newRow("english keeps umlauts out") << "Äpfel" << false << "";
        QTest::newRow("english keeps sharp s out") << "straße" << false << "";
        QTest::newRow("english accent") << "naïve" << false << "";
    }
    // An empty expected value means the word must be refused (nullopt); the QVERIFY2 message
    // prints any result that was returned anyway.
    void normalise() {
        QFETCH(QString, input);
        QFETCH(bool, german);
        QFETCH(QString, expected);
        const std::optional<QString> result = normaliseWord(input, german);
        if (expected.isEmpty()) {
            QVERIFY2(!result, qPrintable(result.value_or(QString())));
        } else {
            QVERIFY(result.has_value());
            QCOMPARE(*result, expected);
        }
    }

    // Counts and stored words for a small list against a dictionary already holding HAUS.
    void importList_data() {
        QTest::addColumn<bool>("german");
        QTest::addColumn<bool>("skipCapitalised");
        QTest::addColumn<QStringList>("stored");
        // read, added, present before, met twice in the list, left out for another reason
        QTest::addColumn<QList<qint64>>("counts");
        // Lines: Haus, äpfel, Müller, Mueller, ab, x, "", e-mail, Straße, haus, Zoo, zoo
        QTest::newRow("german") << true << false
                                << QStringList{"AB", "AEPFEL", "HAUS", "MUELLER", "STRASSE", "ZOO"}
                                << QList<qint64>{12, 5, 2, 2, 3};
        // Haus, Müller, Mueller, Straße and Zoo are dropped as capitalised (5), plus x, the empty
        // line and e-mail (3), which gives 8; only haus then meets HAUS, and zoo is the first ZOO,
        // so nothing counts as a duplicate.
        QTest::newRow("german, skip capitalised")
            << true << true << QStringList{"AB", "AEPFEL", "HAUS", "ZOO"}
            << QList<qint64>{12, 3, 1, 0, 8};
        // äpfel, Müller and Straße are refused as non-English and added to x, the empty line and
        // e-mail, which gives 6; Mueller is stored as MUELLER and zoo repeats Zoo. The file is
        // still named deutsch, because the target is a path and not a language.
        QTest::newRow("english") << false << false << QStringList{"AB", "HAUS", "MUELLER", "ZOO"}
                                 << QList<qint64>{12, 3, 2, 1, 6};
    }
    void importList() {
        QFETCH(bool, german);
        QFETCH(bool, skipCapitalised);
        QFETCH(QStringList, stored);
        QFETCH(QList<qint64>, counts);
        writeDictionary(m_dir.path(), QStringLiteral("deutsch"), {QStringLiteral("HAUS")});
        // The literal is split after \x9f so that the following "e" is not read as more hex digits
        // of that escape; one line ends in CRLF and the last line has no line break.
        writeList(path("list.txt"),
                  "Haus\n\xc3\xa4pfel\r\nM\xc3\xbcller\nMueller\nab\nx\n\ne-mail\n"
                  "Stra\xc3\x9f"
                  "e\nhaus\nZoo\nzoo");
        ImportOptions options;
        options.german = german;
        options.skipCapitalised = skipCapitalised;
        ImportCounts result;
        const data::Status status =
            data::importWords(path("deutsch.mdb"), {path("list.txt")}, options, result);
        QVERIFY2(status.ok(), qPrintable(status.error()));
        // The last value is leftOut() minus duplicates, because in the German row 5 added + 2
        // present + 2 duplicates + 3 others = 12 lines read, which means leftOut() includes the
        // duplicates.
        QCOMPARE((QList<qint64>{result.linesRead, result.added, result.alreadyPresent,
                                result.duplicates, result.leftOut() - result.duplicates}),
                 counts);
        QCOMPARE(wordsIn(m_dir.path(), QStringLiteral("deutsch")), stored);
    }

    // Several lists in one run, a missing dictionary created; a second run adds nothing.
    void importTwiceAddsNothing() {
        writeList(path("a.txt"), "cat\ndog\n");
        writeList(path("b.txt"), "dog\nemu\n");
        ImportOptions options;
        options.german = false;
        ImportCounts first;
        QVERIFY(
            data::importWords(path("english.mdb"), {path("a.txt"), path("b.txt")}, options, first)
                .ok());
        // The dog in b.txt meets the dog from a.txt within the same run and is counted as a
        // duplicate, not as present.
        QCOMPARE(first.linesRead, 4);
        QCOMPARE(first.added, 3);
        QCOMPARE(first.duplicates, 1);
        ImportCounts second;
        QVERIFY(data::importWords(path("english.mdb"), {path("b.txt")}, options, second).ok());
        QCOMPARE(second.added, 0);
        // Both words of b.txt are now in the file, so both count as present and none is added.
        QCOMPARE(second.alreadyPresent, 2);
        QCOMPARE(wordsIn(m_dir.path(), QStringLiteral("english")),
                 (QStringList{"CAT", "DOG", "EMU"}));
    }

    // Nothing is written when a list cannot be read or the target is not a dictionary.
    void importFailuresWriteNothing_data() {
        QTest::addColumn<QString>("target");  // none | words | text
        QTest::addColumn<bool>("listMissing");
        QTest::newRow("list missing, no dictionary") << "none" << true;
        QTest::newRow("list missing, dictionary kept") << "words" << true;
        QTest::newRow("target not a database") << "text" << false;
    }
    // good.txt comes first in the list, so a run that wrote baum before failing on a later list
    // would change the file and fail the byte comparison.
    void importFailuresWriteNothing() {
        QFETCH(QString, target);
        QFETCH(bool, listMissing);
        if (target == QLatin1String("words")) {
            writeDictionary(m_dir.path(), QStringLiteral("deutsch"), {QStringLiteral("HAUS")});
        } else if (target == QLatin1String("text")) {
            writeList(path("deutsch.mdb"), QByteArray("no database here\n").repeated(100));
        }
        writeList(path("good.txt"), "baum\n");
        // When no dictionary exists yet this is empty, but that row checks that no file exists
        // rather than comparing bytes.
        const QByteArray before = contentOf(path("deutsch.mdb"));
        QStringList lists{path("good.txt")};
        if (listMissing)
            lists << path("missing.txt");
        ImportCounts counts;
        const data::Status status =
            data::importWords(path("deutsch.mdb"), lists, ImportOptions{}, counts);
        QVERIFY(!status.ok());
        QVERIFY(!status.error().isEmpty());
        QCOMPARE(counts.added, 0);
        if (target == QLatin1String("none")) {
            QVERIFY(!QFile::exists(path("deutsch.mdb")));
        } else {
            QCOMPARE(contentOf(path("deutsch.mdb")), before);
        }
    }

    // Word lists saved on a teacher's machine: every encoding and line-end form gives the same
    // words, and the import says how it read the file.
    void encodings_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("lineEnds");
        const QStringList lines{QStringLiteral("Äpfel"), QStringLiteral("Straße"),
                                QStringLiteral("müde"), QStringLiteral("Zoo")};
        // Every row holds the same four words; toLatin1 can stand for Windows-1252 here because
        // all of their letters lie in the Latin-1 range.
        const QString lf = joined(lines, "\n", true);
        const QString crlf = joined(lines, "\r\n", true);
        const QString cr = joined(lines, "\r", true);
        QTest::newRow("UTF-8, LF") << lf.toUtf8() << "UTF-8"
                                   << "LF";
        QTest::newRow("UTF-8, CRLF") << crlf.toUtf8() << "UTF-8"
                                     << "CRLF";
        QTest::newRow("UTF-8, CR") << cr.toUtf8() << "UTF-8"
                                   << "CR";
        // Without a final break the last line is still read, and the line ends are still reported
        // as LF.
        QTest::newRow("UTF-8, no final break") << joined(lines, "\n", false).toUtf8() << "UTF-8"
                                               << "LF";
        QTest::newRow("UTF-8 with BOM, CRLF")
            << QByteArray("\xEF\xBB\xBF") + crlf.toUtf8() << "UTF-8 (BOM)"
            << "CRLF";
        QTest::newRow("UTF-16 LE, CRLF") << utf16(crlf, true) << "UTF-16 LE (BOM)"
                                         << "CRLF";
        QTest::newRow("UTF-16 LE, CR") << utf16(cr, true) << "UTF-16 LE (BOM)"
                                       << "CR";
        QTest::newRow("UTF-16 BE, LF") << utf16(lf, false) << "UTF-16 BE (BOM)"
                                       << "LF";
        QTest::newRow("UTF-16 BE, CRLF") << utf16(crlf, false) << "UTF-16 BE (BOM)"
                                         << "CRLF";
        QTest::newRow("Windows-1252, CRLF") << crlf.toLatin1() << "Windows-1252"
                                            << "CRLF";
        QTest::newRow("Windows-1252, CR") << cr.toLatin1() << "Windows-1252"
                                          << "CR";
        QTest::newRow("Windows-1252, LF") << lf.toLatin1() << "Windows-1252"
                                          << "LF";
        // Three different line ends in one file are reported under the single name "gemischt".
        QTest::newRow("mixed line ends")
            << QStringLiteral("Äpfel\r\nStraße\rmüde\nZoo").toUtf8() << "UTF-8"
            << "gemischt";
    }
    void encodings() {
        QFETCH(QByteArray, content);
        QFETCH(QString, encoding);
        QFETCH(QString, lineEnds);
        writeList(path("list.txt"), content);
        ImportCounts counts;
        const data::Status status =
            data::importWords(path("deutsch.mdb"), {path("list.txt")}, ImportOptions{}, counts);
        QVERIFY2(status.ok(), qPrintable(status.error()));
        // In each encoding the four lines must be read; a wrong line split or a stray byte order
        // mark would change the count or the words.
        QCOMPARE(counts.linesRead, 4);
        QCOMPARE(counts.added, 4);
        QCOMPARE(wordsIn(m_dir.path(), QStringLiteral("deutsch")),
                 (QStringList{"AEPFEL", "MUEDE", "STRASSE", "ZOO"}));
        QCOMPARE(counts.files.size(), 1);
        QCOMPARE(data::encodingName(counts.files[0].encoding), encoding);
        QCOMPARE(data::lineEndsName(counts.files[0].lineEnds), lineEnds);
    }

    // A file that is no text is refused as a whole, even when letter runs stand in it.
    void binaryRefused_data() {
        QTest::addColumn<QByteArray>("content");
        // The length is given because the literal holds NUL bytes, which would otherwise end it
        // early; the same applies to the lengths 17 and 11 below.
        QByteArray picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20);
        // Appends 2000 filler bytes whose values vary between 0 and 250.
        for (int i = 0; i < 2000; ++i) picture += char((i * 37) % 251);
        // Readable word lines at the end check that the whole file is refused and not just its
        // unreadable part.
        picture += "\nhaus\nbaum\n";
        QTest::newRow("picture") << picture;
        QTest::newRow("NUL bytes between words") << QByteArray("haus\nbaum\0\0\0\nzoo\n", 17);
        QByteArray controls;
        for (int i = 0; i < 200; ++i) controls += QByteArray("ab\x01\x02\x03\x04\n");
        QTest::newRow("control characters, no NUL") << controls;
        // Two bytes of byte order mark plus nine bytes give an odd length of 11, so the last
        // UTF-16 unit is incomplete.
        QTest::newRow("UTF-16 with an odd byte") << QByteArray("\xFF\xFEh\0a\0u\0s\0x", 11);
        QTest::newRow("UTF-16 holding NUL")
            << utf16(QStringLiteral("haus\nb") + QChar(0) + QStringLiteral("aum\n"), true);
    }
    // The refusal of list.bin must also keep good.txt's word out, and no dictionary file may be
    // created.
    void binaryRefused() {
        QFETCH(QByteArray, content);
        writeList(path("good.txt"), "igel\n");
        writeList(path("list.bin"), content);
        ImportCounts counts;
        const data::Status status = data::importWords(
            path("deutsch.mdb"), {path("good.txt"), path("list.bin")}, ImportOptions{}, counts);
        QVERIFY(!status.ok());
        QVERIFY2(status.error().contains(QStringLiteral("keine Textdatei")),
                 qPrintable(status.error()));
        QCOMPARE(counts.added, 0);
        QVERIFY(!QFile::exists(path("deutsch.mdb")));
    }

    // Each line left out is counted under its reason; words in capitals count as abbreviations
    // only in a list whose entries are mostly written otherwise.
    void reasons_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("skipCapitalised");
        QTest::addColumn<QStringList>("stored");
        // linesRead, added, present, empty, capitalised, abbreviation, not letters, too long,
        // blocked, duplicate
        QTest::addColumn<QList<qint64>>("counts");
        // ADAC, FC, KZ, ZZGL and ÖPNV are abbreviations (5) because most entries are in small
        // letters; A is refused as not letters, haus is present, and the other six are added, so 5
        // + 1 + 1 + 6 = 13.
        QTest::newRow("abbreviations")
            << QByteArray("ADAC\nFC\nKZ\nZZGL\nÖPNV\nhaus\nA\nigel\nzoo\nast\nuhr\nbaum\nsee\n")
            << false << QStringList{"AST", "BAUM", "HAUS", "IGEL", "SEE", "UHR", "ZOO"}
            << QList<qint64>{13, 6, 1, 0, 0, 5, 1, 0, 0, 0};
        // Only words written entirely in capitals can count as abbreviations, so Adac is stored as
        // ADAC.
        QTest::newRow("capitalised word is no abbreviation")
            << QByteArray("Adac\nzoo\n") << false << QStringList{"ADAC", "HAUS", "ZOO"}
            << QList<qint64>{2, 2, 0, 0, 0, 0, 0, 0, 0, 0};
        // A word without a vowel is an abbreviation in any list.
        QTest::newRow("list in capitals only")
            << QByteArray("ZOO\nFC\nHAUS\n") << false << QStringList{"HAUS", "ZOO"}
            << QList<qint64>{3, 1, 1, 0, 0, 1, 0, 0, 0, 0};
        // Judged by most of its entries, not by one word in small letters.
        QTest::newRow("list in capitals with one small word")
            << QByteArray("ZOO\nADAC\nIGEL\nmaus\n") << false
            << QStringList{"ADAC", "HAUS", "IGEL", "MAUS", "ZOO"}
            << QList<qint64>{4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("capitalised before abbreviation")
            << QByteArray("ADAC\nZoo\nigel\n") << true << QStringList{"HAUS", "IGEL"}
            << QList<qint64>{3, 1, 0, 0, 2, 0, 0, 0, 0, 0};
        // Row two holds 91 letters: 90 are stored, 91 count as too long.
        const QByteArray ninety(90, 'a');
        QTest::newRow("ninety letters fit, ninety-one do not")
            << ninety + "\n" + ninety + "b\nzoo\n"
            << false << QStringList{QString(90, QLatin1Char('A')), "HAUS", "ZOO"}
            << QList<qint64>{3, 2, 0, 0, 0, 0, 0, 1, 0, 0};
        // 44 + 1 + 45 = 90 letters as written, but ä becomes AE, so the stored form has 91 letters
        // and is too long; the limit applies after umlauts are spelt out.
        QTest::newRow("umlauts spelt out count")
            << QByteArray(44, 'a') + "\xc3\xa4" + QByteArray(45, 'a') + "\n"
            << false << QStringList{"HAUS"} << QList<qint64>{1, 0, 0, 0, 0, 0, 0, 1, 0, 0};
        // The words on either side of the 70000-letter line are still read and stored.
        QTest::newRow("a word of 70000 letters")
            << "igel\n" + QByteArray(70000, 'e') + "\nzoo" << false
            << QStringList{"HAUS", "IGEL", "ZOO"} << QList<qint64>{3, 2, 0, 0, 0, 0, 0, 1, 0, 0};
        // "hure*" blocks both hure and Huren; the empty line and the blank-only line both count as
        // empty (2); Haus is present, and Zoo repeats zoo, so 1 + 1 + 2 + 2 + 1 = 7.
        QTest::newRow("blocked, present, duplicate, empty")
            << QByteArray("hure\nHaus\nzoo\n\n  \nZoo\nHuren\n") << false
            << QStringList{"HAUS", "ZOO"} << QList<qint64>{7, 1, 1, 2, 0, 0, 0, 0, 2, 1};
    }
    void reasons() {
        QFETCH(QByteArray, content);
        QFETCH(bool, skipCapitalised);
        QFETCH(QStringList, stored);
        QFETCH(QList<qint64>, counts);
        writeDictionary(m_dir.path(), QStringLiteral("deutsch"), {QStringLiteral("HAUS")});
        writeList(path("list.txt"), content);
        data::Blocklist blocklist;
        // options.blocklist points at this local object, which stays alive until the end of the
        // function and so for the whole importWords call.
        QVERIFY(blocklist.loadText(QStringLiteral("hure*\n")).ok());
        ImportOptions options;
        options.skipCapitalised = skipCapitalised;
        options.blocklist = &blocklist;
        ImportCounts r;
        const data::Status status =
            data::importWords(path("deutsch.mdb"), {path("list.txt")}, options, r);
        QVERIFY2(status.ok(), qPrintable(status.error()));
        QCOMPARE((QList<qint64>{r.linesRead, r.added, r.alreadyPresent, r.emptyLines, r.capitalised,
                                r.abbreviations, r.notLetters, r.tooLong, r.blocked, r.duplicates}),
                 counts);
        QCOMPARE(wordsIn(m_dir.path(), QStringLiteral("deutsch")), stored);
    }

    // Each abbreviation and each name is counted under its own reason.
    void abbreviationReasons_data() {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("stored");
        // capitals, mixed case, no vowel, roman numeral, listed, name
        QTest::addColumn<QList<qint64>>("counts");
        QTest::newRow("capitals") << true << QByteArray("ADAC\nhaus\nigel\n")
                                  << QStringList{"HAUS", "IGEL"}
                                  << QList<qint64>{1, 0, 0, 0, 0, 0};
        // The line "zwei Wörter" counts under none of the six reasons checked here, and it is not
        // stored either.
        QTest::newRow("mixed case") << true
                                    << QByteArray("GmbH\nAfD\nYouTube\nKPdSU\nigel\nzwei Wörter\n")
                                    << QStringList{"HAUS", "IGEL"}
                                    << QList<qint64>{0, 4, 0, 0, 0, 0};
        // pst is in notAbbreviations, so it is stored even though it has no vowel.
        QTest::newRow("no vowel in small letters")
            << true << QByteArray("km\nNr\nzzgl\npst\nigel\n") << QStringList{"HAUS", "IGEL", "PST"}
            << QList<qint64>{0, 0, 3, 0, 0, 0};
        // xiv counts as a roman numeral, while xx, which has no vowel, counts under no vowel;
        // civil is made only of numeral letters but is stored, and mix is saved by
        // notAbbreviations.
        QTest::newRow("roman numerals") << false << QByteArray("xiv\nxx\nmix\ncivil\n")
                                        << QStringList{"CIVIL", "HAUS", "MIX"}
                                        << QList<qint64>{0, 0, 1, 1, 0, 0};
        QTest::newRow("listed") << false << QByteArray("etc\ninc\nassn\nhouse\n")
                                << QStringList{"HAUS", "HOUSE"} << QList<qint64>{0, 0, 0, 0, 3, 0};
        // Only names in rules.names are refused, so Heide, which is not in that list, is stored.
        QTest::newRow("names") << true << QByteArray("Heidi\nAldi\nHeidis\nHeide\n")
                               << QStringList{"HAUS", "HEIDE"} << QList<qint64>{0, 0, 0, 0, 0, 3};
    }
    void abbreviationReasons() {
        QFETCH(bool, german);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, stored);
        QFETCH(QList<qint64>, counts);
        writeDictionary(m_dir.path(), QStringLiteral("deutsch"), {QStringLiteral("HAUS")});
        writeList(path("list.txt"), content);
        data::WordRules rules;
        rules.german = german;
        rules.abbreviations = {QStringLiteral("ETC"), QStringLiteral("INC"),
                               QStringLiteral("ASSN")};
        rules.notAbbreviations = {QStringLiteral("PST"), QStringLiteral("MIX")};
        rules.names = {QStringLiteral("HEIDI"), QStringLiteral("HEIDIS"), QStringLiteral("ALDI")};
        ImportOptions options;
        options.german = german;
        options.rules = &rules;
        ImportCounts r;
        const data::Status status =
            data::importWords(path("deutsch.mdb"), {path("list.txt")}, options, r);
        QVERIFY2(status.ok(), qPrintable(status.error()));
        QCOMPARE((QList<qint64>{r.abbrCapitals, r.abbrMixedCase, r.abbrNoVowel, r.abbrRoman,
                                r.abbrListed, r.names}),
                 counts);
        // Names are not included in abbreviations; abbreviations is exactly the sum of the five
        // kinds.
        QCOMPARE(r.abbreviations, r.abbrCapitals + r.abbrMixedCase + r.abbrNoVowel + r.abbrRoman +
                                      r.abbrListed);
        // Every line read ends up as added, present, or left out for some reason.
        QCOMPARE(r.leftOut() + r.added + r.alreadyPresent, r.linesRead);
        QCOMPARE(wordsIn(m_dir.path(), QStringLiteral("deutsch")), stored);
    }

    // The disk fills up during an import: a new dictionary leaves no file and no journal
    // behind, an existing one keeps exactly its words.
    void fullDisk_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("first import") << false;
        QTest::newRow("existing dictionary") << true;
    }
    void fullDisk() {
        QFETCH(bool, existing);
        if (existing)
            writeDictionary(m_dir.path(), QStringLiteral("deutsch"), {"HAUS", "IGEL"});
        // Builds 20000 distinct words: "wort" followed by the base-26 digits of i, lowest digit
        // first; for example, i = 27 gives "wortbb" and i = 26 gives "wortab".
        QByteArray letters;
        for (int i = 0; i < 20000; ++i) {
            QByteArray word("wort");
            for (int n = i; n > 0; n /= 26) word += char('a' + n % 26);
            letters += word + '\n';
        }
        writeList(path("list.txt"), letters);
        const QByteArray before = contentOf(path("deutsch.mdb"));
        ImportCounts counts;
        data::Status status = data::Status::success();
        {
            // The list was written before the limit was set; an existing dictionary gets 16 KiB of
            // room on top of its current size, and a new one gets 16 KiB. The limit is lifted when
            // the block ends, before the checks run.
            FileSizeLimit limit(existing ? before.size() + 16 * 1024 : 16 * 1024);
            QVERIFY(limit.ok());
            status =
                data::importWords(path("deutsch.mdb"), {path("list.txt")}, ImportOptions{}, counts);
        }
        QVERIFY(!status.ok());
        QVERIFY(!status.error().isEmpty());
        QCOMPARE(counts.added, 0);
        QStringList expectedFiles{QStringLiteral("list.txt")};
        if (existing)
            expectedFiles.prepend(QStringLiteral("deutsch.mdb"));
        // Sorted by name, the folder may hold only these files, so no journal or temporary file
        // may remain; prepend keeps deutsch.mdb ahead of list.txt in that order.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files, QDir::Name), expectedFiles);
        if (existing)
            QCOMPARE(wordsIn(m_dir.path(), QStringLiteral("deutsch")),
                     (QStringList{"HAUS", "IGEL"}));
    }

    // A new highscore file opens with the empty table; an existing one is never replaced.
    void createHighscore() {
        QVERIFY(data::createHighscore(path("highscore.mdb")).ok());
        data::DataFiles files(m_dir.path());
        data::RowSet rows;
        QVERIFY(files.open(rows, data::schema::kHighscore, data::schema::kHighscoreQuery).ok());
        QCOMPARE(rows.recordCount(), 0);
        QCOMPARE(rows.fieldCount(), 4);

        // Overwrites the new file with one row, so a second createHighscore meets an existing file
        // that holds data.
        writeHighscore(m_dir.path(), {{"Anna", 50, QDate(2024, 1, 1), QTime(12, 0)}});
        const QByteArray before = contentOf(path("highscore.mdb"));
        // The call must fail and leave every byte of the existing file as it was.
        QVERIFY(!data::createHighscore(path("highscore.mdb")).ok());
        QCOMPARE(contentOf(path("highscore.mdb")), before);
    }
};

// Runs the tests without a GUI application, because no widgets are used here.
QTEST_GUILESS_MAIN(ImportTest)
#include "test_import.moc"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "data/data_files.h"
#include "data/rowset.h"
#include "data/schema.h"
#include "data/word_import.h"
#include "support/fixture_data.h"

using data::ImportCounts;
using data::ImportOptions;
using data::normaliseWord;

namespace {

void writeList(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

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

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ImportTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

  private slots:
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
        QTest::newRow("english keeps umlauts out") << "Äpfel" << false << "";
        QTest::newRow("english keeps sharp s out") << "straße" << false << "";
        QTest::newRow("english accent") << "naïve" << false << "";
    }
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
        QTest::addColumn<QList<qint64>>("counts");  // read, added, present, rejected
        // Lines: Haus, äpfel, Müller, Mueller, ab, x, "", e-mail, Straße, haus, Zoo, zoo
        QTest::newRow("german") << true << false
                                << QStringList{"AB", "AEPFEL", "HAUS", "MUELLER", "STRASSE", "ZOO"}
                                << QList<qint64>{12, 5, 4, 3};
        QTest::newRow("german, skip capitalised")
            << true << true << QStringList{"AB", "AEPFEL", "HAUS", "ZOO"}
            << QList<qint64>{12, 3, 1, 8};
        QTest::newRow("english") << false << false << QStringList{"AB", "HAUS", "MUELLER", "ZOO"}
                                 << QList<qint64>{12, 3, 3, 6};
    }
    void importList() {
        QFETCH(bool, german);
        QFETCH(bool, skipCapitalised);
        QFETCH(QStringList, stored);
        QFETCH(QList<qint64>, counts);
        writeDictionary(m_dir.path(), QStringLiteral("deutsch"), {QStringLiteral("HAUS")});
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
        QCOMPARE(
            (QList<qint64>{result.linesRead, result.added, result.alreadyPresent, result.rejected}),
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
        QCOMPARE(first.linesRead, 4);
        QCOMPARE(first.added, 3);
        QCOMPARE(first.alreadyPresent, 1);
        ImportCounts second;
        QVERIFY(data::importWords(path("english.mdb"), {path("b.txt")}, options, second).ok());
        QCOMPARE(second.added, 0);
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
    void importFailuresWriteNothing() {
        QFETCH(QString, target);
        QFETCH(bool, listMissing);
        if (target == QLatin1String("words")) {
            writeDictionary(m_dir.path(), QStringLiteral("deutsch"), {QStringLiteral("HAUS")});
        } else if (target == QLatin1String("text")) {
            writeList(path("deutsch.mdb"), QByteArray("no database here\n").repeated(100));
        }
        writeList(path("good.txt"), "baum\n");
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

    // A new highscore file opens with the empty table; an existing one is never replaced.
    void createHighscore() {
        QVERIFY(data::createHighscore(path("highscore.mdb")).ok());
        data::DataFiles files(m_dir.path());
        data::RowSet rows;
        QVERIFY(files.open(rows, data::schema::kHighscore, data::schema::kHighscoreQuery).ok());
        QCOMPARE(rows.recordCount(), 0);
        QCOMPARE(rows.fieldCount(), 4);

        writeHighscore(m_dir.path(), {{"Anna", 50, QDate(2024, 1, 1), QTime(12, 0)}});
        const QByteArray before = contentOf(path("highscore.mdb"));
        QVERIFY(!data::createHighscore(path("highscore.mdb")).ok());
        QCOMPARE(contentOf(path("highscore.mdb")), before);
    }
};

QTEST_GUILESS_MAIN(ImportTest)
#include "test_import.moc"

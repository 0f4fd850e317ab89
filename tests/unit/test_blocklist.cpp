#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "data/blocklist.h"
#include "data/data_files.h"
#include "data/rowset.h"
#include "data/schema.h"
#include "data/word_import.h"
#include "support/fixture_data.h"

using data::Blocklist;

namespace {

// The list shipped for a language, from the source folder (env PELUNAR_SOURCE_DIR, set by ctest).
QString shippedList(const QString& language) {
    return data::shippedBlocklistPath(qEnvironmentVariable("PELUNAR_SOURCE_DIR"), language);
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

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

}  // namespace

class BlocklistTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

  private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
            QVERIFY(QFile::remove(path(name)));
    }

    // Both shipped lists load without a faulty line.
    void shippedListsLoad_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("deutsch") << "deutsch";
        QTest::newRow("english") << "english";
    }
    void shippedListsLoad() {
        QFETCH(QString, language);
        Blocklist list(language == QLatin1String("deutsch"));
        const data::Status status = list.load(shippedList(language), path("none.txt"));
        QVERIFY2(status.ok(), qPrintable(status.error()));
        QVERIFY(list.size() > 100);
    }

    // Words of the shipped lists that must go and words that merely look alike or have an
    // innocent main meaning, each imported from a word list as a source file writes it.
    void blockedAndKept_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("blocked");
        const auto de = [](const char* name, const char* line, bool blocked) {
            QTest::newRow(name) << "deutsch" << QString::fromUtf8(line) << blocked;
        };
        const auto en = [](const char* name, const char* line, bool blocked) {
            QTest::newRow(name) << "english" << QString::fromUtf8(line) << blocked;
        };
        de("de HITLER", "Hitler", true);
        de("de HITLERJUGEND", "Hitlerjugend", true);
        de("de NAZI", "Nazi", true);
        de("de NAZIS", "Nazis", true);
        de("de HURE", "Hure", true);
        de("de HUREN", "huren", true);
        de("de NEGER", "Neger", true);
        de("de NIGGER", "Nigger", true);
        de("de FICKEN", "ficken", true);
        de("de GEFICKT", "gefickt", true);
        de("de FICKTE (stem)", "fickte", true);
        de("de WICHSER", "Wichser", true);
        de("de MOESE from umlaut", "Möse", true);
        de("de MOESE spelt out", "Moese", true);
        de("de VOEGELN", "vögeln", true);
        de("de SCHEISSE from sharp s", "Scheiße", true);
        de("de ZIGEUNER", "Zigeuner", true);
        de("de ARSCH", "Arsch", true);
        de("de VOEGEL kept", "Vögel", false);
        de("de ZUGVOEGELN kept", "Zugvögeln", false);
        de("de MARSCH kept", "Marsch", false);
        de("de SCHWANZ kept", "Schwanz", false);
        de("de ROSETTE kept", "Rosette", false);
        de("de KIMME kept", "Kimme", false);
        de("de ANALYSE kept", "Analyse", false);
        de("de KNIGGE kept", "Knigge", false);
        de("de SCHLAMPEREI kept", "Schlamperei", false);
        de("de WICHSE kept", "Wichse", false);
        de("de JUDE kept", "Jude", false);
        de("de SCHWUL kept", "schwul", false);
        de("de FUEHRER kept", "Führer", false);
        en("en CUNT", "cunt", true);
        en("en NIGGER", "nigger", true);
        en("en FUCKING (stem)", "fucking", true);
        en("en NAZI", "nazi", true);
        en("en WHORES (stem)", "whores", true);
        en("en SPIC", "spic", true);
        en("en CLASS kept", "class", false);
        en("en PASS kept", "pass", false);
        en("en ANALYSE kept", "analyse", false);
        en("en COCK kept", "cock", false);
        en("en TITS kept", "tits", false);
        en("en BOOBY kept", "booby", false);
        en("en SPICY kept", "spicy", false);
        en("en SCUNTHORPE-like kept", "scunthorpe", false);
        en("en RETARDING kept", "retarding", false);
        en("en GAY kept", "gay", false);
    }
    void blockedAndKept() {
        QFETCH(QString, language);
        QFETCH(QString, line);
        QFETCH(bool, blocked);
        const bool german = language == QLatin1String("deutsch");
        Blocklist list(german);
        QVERIFY(list.load(shippedList(language), path("none.txt")).ok());
        writeFile(path("list.txt"), line.toUtf8() + "\nhaus\n");
        data::ImportOptions options;
        options.german = german;
        options.blocklist = &list;
        data::ImportCounts counts;
        const data::Status status =
            data::importWords(path(language + ".mdb"), {path("list.txt")}, options, counts);
        QVERIFY2(status.ok(), qPrintable(status.error()));
        QCOMPARE(counts.blocked, blocked ? 1 : 0);
        QCOMPARE(wordsIn(m_dir.path(), language).size(), blocked ? 1 : 2);
    }

    // A stem stands for its forms with the language's endings, never for a prefix or a word
    // that merely contains it.
    void stemForms_data() {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("stem itself") << true << "fick*"
                                     << "FICK" << true;
        QTest::newRow("verb ending") << true << "fick*"
                                     << "FICKT" << true;
        QTest::newRow("past ending") << true << "fick*"
                                     << "FICKTEST" << true;
        QTest::newRow("participle ending") << true << "fick*"
                                           << "FICKENDEM" << true;
        QTest::newRow("feminine ending") << true << "neger*"
                                         << "NEGERINNEN" << true;
        QTest::newRow("longer word is no form") << true << "arsch*"
                                                << "ARSCHLOCH" << false;
        QTest::newRow("containing word") << true << "arsch*"
                                         << "MARSCH" << false;
        QTest::newRow("prefix of the stem") << true << "arsch*"
                                            << "ARS" << false;
        QTest::newRow("umlaut stem") << true << "ärsche*"
                                     << "AERSCHEN" << true;
        QTest::newRow("exact entry has no forms") << true << "vögeln"
                                                  << "VOEGELNDE" << false;
        QTest::newRow("exact entry") << true << "vögeln"
                                     << "voegeln" << true;
        QTest::newRow("english ending") << false << "fuck*"
                                        << "FUCKERS" << true;
        QTest::newRow("english y ending") << false << "bitch*"
                                          << "BITCHY" << true;
        QTest::newRow("german ending not english") << false << "fuck*"
                                                   << "FUCKTE" << false;
        QTest::newRow("comment after entry") << true << "hure # a comment"
                                             << "HURE" << true;
    }
    void stemForms() {
        QFETCH(bool, german);
        QFETCH(QString, list);
        QFETCH(QString, word);
        QFETCH(bool, blocked);
        Blocklist blocklist(german);
        QVERIFY(blocklist.loadText(list).ok());
        QCOMPARE(blocklist.contains(word), blocked);
    }

    // A line that is no word or stem is reported with its number; the list stays empty.
    void faultyLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lineNumber");
        QTest::newRow("phrase") << "hure\n# note\nsieg heil\n"
                                << "3";
        QTest::newRow("digit") << "h4x0r\n"
                               << "1";
        QTest::newRow("lone star") << "hure\n*\n"
                                   << "2";
    }
    void faultyLine() {
        QFETCH(QString, text);
        QFETCH(QString, lineNumber);
        Blocklist list;
        const data::Status status = list.loadText(text);
        QVERIFY(!status.ok());
        QVERIFY2(status.error().contains(QStringLiteral("Zeile ") + lineNumber),
                 qPrintable(status.error()));
        QCOMPARE(list.size(), 0);
    }

    // The teacher's additions and removals are saved beside the dictionary and, loaded again
    // over the shipped list, give the same effective list; a later change wins.
    void overlayRoundTrip() {
        writeFile(path("shipped.txt"), "hure*\nfick*\nneger\n");
        Blocklist list;
        QVERIFY(list.load(path("shipped.txt"), path("deutsch-blocklist.txt")).ok());
        QVERIFY(list.remove(QStringLiteral("HUREN")));  // one form of a shipped stem
        QVERIFY(list.remove(QStringLiteral("neger")));
        QVERIFY(list.add(QStringLiteral("Möse")));
        QVERIFY(list.add(QStringLiteral("neger")));  // undoes the removal above
        QVERIFY(list.add(QStringLiteral("fick")));   // already blocked: nothing to record
        QVERIFY(!list.add(QStringLiteral("two words")));
        QCOMPARE(list.changes(), (QStringList{"-HUREN", "+MOESE"}));
        QVERIFY(list.save().ok());

        Blocklist again;
        QVERIFY(again.load(path("shipped.txt"), path("deutsch-blocklist.txt")).ok());
        QCOMPARE(again.words(), list.words());
        QVERIFY(again.contains(QStringLiteral("HURE")));
        QVERIFY(!again.contains(QStringLiteral("HUREN")));
        QVERIFY(again.contains(QStringLiteral("MOESE")));
        QVERIFY(again.contains(QStringLiteral("NEGER")));

        // A shipped update arrives; the teacher's removal still holds.
        writeFile(path("shipped.txt"), "hure*\nfick*\nneger\nnutte\n");
        QVERIFY(again.load(path("shipped.txt"), path("deutsch-blocklist.txt")).ok());
        QVERIFY(again.contains(QStringLiteral("NUTTE")));
        QVERIFY(!again.contains(QStringLiteral("HUREN")));
        // Lifting a whole stem, then blocking one of its forms again.
        QVERIFY(again.remove(QStringLiteral("hure*")));
        QVERIFY(again.add(QStringLiteral("huren")));
        QVERIFY(!again.contains(QStringLiteral("HURE")));
        QVERIFY(again.contains(QStringLiteral("HUREN")));
    }

    // An overlay with a line that is no change is refused rather than half applied.
    void faultyOverlay() {
        writeFile(path("shipped.txt"), "hure\n");
        writeFile(path("deutsch-blocklist.txt"), "+MOESE\nNUTTE\n");
        Blocklist list;
        const data::Status status = list.load(path("shipped.txt"), path("deutsch-blocklist.txt"));
        QVERIFY(!status.ok());
        QVERIFY2(status.error().contains(QStringLiteral("Zeile 2")), qPrintable(status.error()));
        QCOMPARE(list.size(), 0);
    }

    // A missing shipped list is an error, not an empty list that would let every word in.
    void missingShippedList() {
        Blocklist list;
        QVERIFY(!list.load(path("missing.txt"), path("deutsch-blocklist.txt")).ok());
    }

    // The clean removes exactly the blocked words of an existing file, in one step; a dry run
    // lists them and changes nothing.
    void cleanDictionary_data() {
        QTest::addColumn<bool>("apply");
        QTest::newRow("clean") << true;
        QTest::newRow("dry run") << false;
    }
    void cleanDictionary() {
        QFETCH(bool, apply);
        const QStringList before{"HAUS", "HURE", "MARSCH", "ARSCH", "VOEGEL", "VOEGELN",
                                 "hure",  // stored in lower case by an old tool
                                 "ZOO"};
        writeDictionary(m_dir.path(), QStringLiteral("deutsch"), before);
        Blocklist list;
        QVERIFY(list.loadText(QStringLiteral("hure*\narsch*\nvögeln\n")).ok());
        QStringList removed;
        const data::Status status =
            data::removeBlockedWords(path("deutsch.mdb"), list, apply, removed);
        QVERIFY2(status.ok(), qPrintable(status.error()));
        QCOMPARE(removed, (QStringList{"ARSCH", "HURE", "VOEGELN", "hure"}));
        QStringList expected = before;
        expected.sort();
        if (apply)
            expected = QStringList{"HAUS", "MARSCH", "VOEGEL", "ZOO"};
        QStringList after = wordsIn(m_dir.path(), QStringLiteral("deutsch"));
        after.sort();
        QCOMPARE(after, expected);
    }

    // Cleaning a dictionary that is not there fails and creates nothing.
    void cleanMissingDictionary() {
        Blocklist list;
        QVERIFY(list.loadText(QStringLiteral("hure\n")).ok());
        QStringList removed;
        QVERIFY(!data::removeBlockedWords(path("deutsch.mdb"), list, true, removed).ok());
        QVERIFY(!QFile::exists(path("deutsch.mdb")));
    }
};

QTEST_GUILESS_MAIN(BlocklistTest)
#include "test_blocklist.moc"

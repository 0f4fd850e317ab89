/*
 * Checks the word blocklist: loading shipped lists and a teacher's overlay of changes, matching
 * exact words, stems and inside-stems against dictionary words, judging words by dictionary-form
 * rules, and importing or cleaning a dictionary through the list. Each test works in one temporary
 * folder that init empties first, writes its input files there, builds a Blocklist and checks
 * contains, the error text of a failed status, or the words read back with wordsIn. Shipped lists
 * are read from the source folder named by PELUNAR_SOURCE_DIR, so those tests need that variable.
 * An overlay path with no file behind it, such as "none.txt", loads as no changes.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Reads back every word of the dictionary baseName in folder, taking column 0 of each record from
// the kWortQuery query. If opening fails it returns a single entry holding the error in angle
// brackets, so a failed QCOMPARE prints the cause, and a size check sees 1 rather than 0.
QStringList wordsIn(const QString& folder, const QString& baseName) {
    data::DataFiles files(folder);
    data::RowSet rows;
    const data::Status status = files.open(rows, baseName, data::schema::kWortQuery);
    if (!status)
        return {QStringLiteral("<%1>").arg(status.error())};
    QStringList words;
    for (int i = 0; i < rows.recordCount(); ++i) {
        const std::string_view text = rows.textAt(i, 0);
        // The string_view is converted with its explicit length because a view is not guaranteed
        // to end in a null byte.
        words << QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return words;
}

// Creates or overwrites path with content. A failing QVERIFY or QCOMPARE here returns only from
// this helper, so the calling test goes on, but Qt has already recorded the failure.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

}  // namespace

// All test functions share one temporary folder; path maps a bare file name into it, so files
// written by one step are found by the next under the same name.
class BlocklistTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

  private slots:
    // Runs before every test function and every data row, so files saved by an earlier row, such
    // as an overlay or a .mdb dictionary, cannot change the result of the next. Only entries
    // listed as files are removed.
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
        // The constructor flag is true only for "deutsch"; the other language gets the English
        // endings and rules.
        Blocklist list(language == QLatin1String("deutsch"));
        const data::Status status = list.load(shippedList(language), path("none.txt"));
        QVERIFY2(status.ok(), qPrintable(status.error()));
        // A lower bound on the entry count, so a shipped file that is cut short or empty fails
        // even though it parses.
        QVERIFY(list.size() > 100);
    }

    // Words of the shipped lists that must go and words that merely look alike or have an
    // innocent main meaning, each imported from a word list as a source file writes it.
    void blockedAndKept_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("blocked");
        // Each helper fixes the language column, so a row reads as name, source line as written in
        // a word list, and whether import should drop it.
        const auto de = [](const char* name, const char* line, bool blocked) {
            QTest::newRow(name) << "deutsch" << QString::fromUtf8(line) << blocked;
        };
        const auto en = [](const char* name, const char* line, bool blocked) {
            QTest::newRow(name) << "english" << QString::fromUtf8(line) << blocked;
        };
        de("de HITLER", "Hitler", true);
        de("de HITLERJUGEND", "Hitlerjugend", true);
        // History words stay; the perpetrators' own words go.
        de("de NAZI kept", "Nazi", false);
        de("de HOLOCAUST kept", "Holocaust", false);
        de("de GASKAMMER kept", "Gaskammer", false);
        de("de ENDLOESUNG", "Endlösung", true);
        de("de JUDENFRAGE", "Judenfrage", true);
        de("de ARISCH", "arisch", true);
        // Strong verbs, prefixed verbs, compounds and present participles.
        de("de SCHISS", "schiss", true);
        de("de SCHISSE", "Schisse", true);
        de("de GESCHISSEN", "geschissen", true);
        de("de BESCHISSEN", "beschissen", true);
        de("de ANSCHISS", "Anschiss", true);
        de("de DUENNSCHISS", "Dünnschiss", true);
        de("de VERARSCHEN", "verarschen", true);
        de("de VERARSCHUNG", "Verarschung", true);
        de("de VOLLPISSE", "vollpisse", true);
        de("de SEXPUPPE", "Sexpuppe", true);
        de("de SCHEISSEND", "scheißend", true);
        de("de WICHSEND", "wichsend", true);
        de("de PISSENDEN", "pissenden", true);
        de("de BORDELL", "Bordell", true);
        de("de EROTIK", "Erotik", true);
        de("de HOMOEROTISCH", "homoerotisch", true);
        de("de KOKSEN", "koksen", true);
        de("de GEKOKST", "gekokst", true);
        de("de KIFFEN", "kiffen", true);
        de("de JUNKIE", "Junkie", true);
        de("de MISSGEBURT", "Missgeburt", true);
        de("de DRECKSAU", "Drecksau", true);
        de("de KRUEPPELHAFT", "krüppelhaft", true);
        // A form of a harmless verb whose letters hold a blocked stem; the row pins that it
        // survives import.
        de("de ZUHAELTST kept (zuhalten)", "zuhältst", false);
        de("de KOKS kept", "Koks", false);
        de("de KOKSES kept", "Kokses", false);
        de("de DURCHMARSCHIEREN kept", "durchmarschieren", false);
        de("de SPARSCHWEIN kept", "Sparschwein", false);
        de("de PISSOIR kept", "Pissoir", false);
        de("de BUEROTISCH kept", "Bürotisch", false);
        de("de VERKRUEPPELT kept", "verkrüppelt", false);
        de("de AUSWICHST kept (weichen)", "auswichst", false);
        de("de SEXUELL kept", "sexuell", false);
        de("de MANDSCHUREI kept", "Mandschurei", false);
        de("de VEGETARIER kept", "Vegetarier", false);
        de("de BARBARISCH kept", "barbarisch", false);
        de("de HURE", "Hure", true);
        de("de HUREN", "huren", true);
        de("de NEGER", "Neger", true);
        de("de NIGGER", "Nigger", true);
        de("de FICKEN", "ficken", true);
        de("de GEFICKT", "gefickt", true);
        de("de FICKTE (stem)", "fickte", true);
        de("de WICHSER", "Wichser", true);
        // Both spellings must be caught: the import turns an umlaut into two letters, as the
        // "+MOESE" recorded for "Möse" in overlayRoundTrip shows.
        de("de MOESE from umlaut", "Möse", true);
        de("de MOESE spelt out", "Moese", true);
        de("de VOEGELN", "vögeln", true);
        // The sharp s is spelt out as a double S before matching, so this line reaches the list in
        // the same form as the spelt-out entry.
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
        en("en NAZI kept", "nazi", false);
        en("en HOLOCAUST kept", "holocaust", false);
        en("en SWASTIKA", "swastika", true);
        en("en NIGGAZ", "niggaz", true);
        en("en SQUAWS", "squaws", true);
        en("en REDSKINS", "redskins", true);
        en("en MULATTO", "mulatto", true);
        en("en GYPPED", "gypped", true);
        en("en GYPSY", "gypsy", true);
        en("en CRIPPLE", "cripple", true);
        en("en BULLSHITTED", "bullshitted", true);
        en("en EJACULATED", "ejaculated", true);
        en("en SEXIER", "sexier", true);
        en("en WHOREHOUSE", "whorehouse", true);
        en("en CYBERSEX", "cybersex", true);
        en("en BROTHEL", "brothel", true);
        en("en EROTIC", "erotic", true);
        en("en JUNKIE", "junkie", true);
        en("en SCUMBAG", "scumbag", true);
        en("en SQUAWK kept", "squawk", false);
        en("en EGYPT kept", "Egypt", false);
        en("en CRIPPLED kept", "crippled", false);
        en("en JUNKIER kept", "junkier", false);
        en("en SEXUAL kept", "sexual", false);
        en("en BISEXUAL kept", "bisexual", false);
        en("en SEXTANT kept", "sextant", false);
        en("en SNIGGER kept", "snigger", false);
        en("en NIGGARD kept", "niggard", false);
        en("en THERAPIST kept", "therapist", false);
        en("en SATURDAY kept", "saturday", false);
        en("en COCOON kept", "cocoon", false);
        en("en SWANKIER kept", "swankier", false);
        en("en PIMPLE kept", "pimple", false);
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
        // A second, ordinary word goes into the file, so the dictionary holds 2 words when the
        // line is kept and 1 when it is blocked; "haus" must never be blocked itself.
        writeFile(path("list.txt"), line.toUtf8() + "\nhaus\n");
        data::ImportOptions options;
        options.german = german;
        options.blocklist = &list;
        data::ImportCounts counts;
        const data::Status status =
            data::importWords(path(language + ".mdb"), {path("list.txt")}, options, counts);
        QVERIFY2(status.ok(), qPrintable(status.error()));
        // counts.blocked counts only lines the blocklist dropped, so a kept line leaves it at 0.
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
        // List entries are written in lower case and words are given in upper case, as they stand
        // in a dictionary; the match does not depend on case.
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
        // A trailing "*" admits only the language's endings; "LOCH" is no ending, so this compound
        // stays.
        QTest::newRow("longer word is no form") << true << "arsch*"
                                                << "ARSCHLOCH" << false;
        QTest::newRow("containing word") << true << "arsch*"
                                         << "MARSCH" << false;
        QTest::newRow("prefix of the stem") << true << "arsch*"
                                            << "ARS" << false;
        // An umlaut in a stem matches its spelt-out form in the word, here "AE".
        QTest::newRow("umlaut stem") << true << "ärsche*"
                                     << "AERSCHEN" << true;
        // An entry without "*" matches only itself, so a participle built on it is kept.
        QTest::newRow("exact entry has no forms") << true << "vögeln"
                                                  << "VOEGELNDE" << false;
        // The exact entry still matches a lower-case, spelt-out spelling.
        QTest::newRow("exact entry") << true << "vögeln"
                                     << "voegeln" << true;
        QTest::newRow("english ending") << false << "fuck*"
                                        << "FUCKERS" << true;
        QTest::newRow("english y ending") << false << "bitch*"
                                          << "BITCHY" << true;
        // Endings belong to the language passed to the constructor; "TE" is a German ending, so an
        // English list keeps this word.
        QTest::newRow("german ending not english") << false << "fuck*"
                                                   << "FUCKTE" << false;
        // Text after "#" on an entry line is a comment and is not part of the entry.
        QTest::newRow("comment after entry") << true << "hure # a comment"
                                             << "HURE" << true;
    }
    void stemForms() {
        QFETCH(bool, german);
        QFETCH(QString, list);
        QFETCH(QString, word);
        QFETCH(bool, blocked);
        Blocklist blocklist(german);
        // loadText parses list text directly, with no files, exception list or overlay involved.
        QVERIFY(blocklist.loadText(list).ok());
        QCOMPARE(blocklist.contains(word), blocked);
    }

    // A stem between two "*" is blocked inside every word, except where it lies within a word
    // of the exception list; a teacher's lift of a single word keeps that word.
    void insideStems_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("exceptions");
        QTest::addColumn<QString>("overlay");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("blocked");
        const QString schiss = QStringLiteral("*schiss*");
        const QString arsch = QStringLiteral("*arsch*");
        // The exception list for the "*arsch*" rows: words inside which the inside-stem is not to
        // count.
        const QString marsch = QStringLiteral("marsch\nsparschwein");
        QTest::newRow("stem alone") << schiss << "" << "" << "SCHISS" << true;
        QTest::newRow("prefixed") << schiss << "" << "" << "BESCHISSEN" << true;
        QTest::newRow("compound") << schiss << "" << "" << "DUENNSCHISS" << true;
        QTest::newRow("other word") << schiss << "" << "" << "SCHIFF" << false;
        QTest::newRow("exception itself") << arsch << marsch << "" << "MARSCH" << false;
        QTest::newRow("built on the exception") << arsch << marsch << "" << "DURCHMARSCHIEREN"
                                                << false;
        QTest::newRow("exception in the middle") << arsch << marsch << "" << "SPARSCHWEINE"
                                                 << false;
        // The first ARSCH lies within the exception MARSCH, but the second stands free, so the
        // word is blocked.
        QTest::newRow("exception and a free stem") << arsch << marsch << "" << "MARSCHARSCH"
                                                   << true;
        // Only MARS follows the stem here, not the whole exception, so the stem is not covered.
        QTest::newRow("exception not around the stem") << arsch << marsch << "" << "ARSCHMARS"
                                                       << true;
        // The letters match part of the exception SPARSCHWEIN but not all of it, which does not
        // cover the stem.
        QTest::newRow("part of the exception only") << arsch << marsch << "" << "ARSCHWEIN"
                                                    << true;
        // An overlay line starting with "-" lifts a word; "+" blocks one.
        QTest::newRow("lifted by the teacher") << schiss << "" << "-beschissen" << "BESCHISSEN"
                                               << false;
        QTest::newRow("lift keeps other forms blocked") << schiss << "" << "-beschissen"
                                                        << "GESCHISSEN" << true;
        // Lifting the inside-stem entry itself frees every word it would have caught.
        QTest::newRow("stem lifted by the teacher") << schiss << "" << "-*schiss*"
                                                    << "BESCHISSEN" << false;
        QTest::newRow("stem blocked by the teacher") << "" << "" << "+*kuckuck*"
                                                     << "KUCKUCKSUHR" << true;
    }
    void insideStems() {
        QFETCH(QString, list);
        QFETCH(QString, exceptions);
        QFETCH(QString, overlay);
        QFETCH(QString, word);
        QFETCH(bool, blocked);
        // load is given only the list and the overlay paths; the exception list is written beside
        // the list under the name "deutsch-exceptions.txt", the name this test expects load to
        // find.
        writeFile(path("deutsch.txt"), list.toUtf8() + "\n");
        writeFile(path("deutsch-exceptions.txt"), exceptions.toUtf8() + "\n");
        writeFile(path("deutsch-blocklist.txt"), overlay.toUtf8() + "\n");
        Blocklist blocklist;
        const data::Status status =
            blocklist.load(path("deutsch.txt"), path("deutsch-blocklist.txt"));
        QVERIFY2(status.ok(), qPrintable(status.error()));
        QCOMPARE(blocklist.contains(word), blocked);
        // What a reviewer sees: a word holding the stem is blocked or excepted, never neither.
        if (!blocked && overlay.isEmpty())
            QVERIFY(blocklist.uncoveredStems(word).isEmpty());
    }

    // The teacher's lift of a word blocked inside another is saved and read back.
    void insideStemLiftSaved() {
        Blocklist list;
        writeFile(path("deutsch.txt"), "*schiss*\n");
        QVERIFY(list.load(path("deutsch.txt"), path("deutsch-blocklist.txt")).ok());
        QVERIFY(list.contains(QStringLiteral("BESCHISSEN")));
        // remove returns true for a word blocked only by an inside-stem and records a lift for
        // that one word.
        QVERIFY(list.remove(QStringLiteral("beschissen")));
        // save writes the recorded changes to the overlay path given at load.
        QVERIFY(list.save().ok());
        // A fresh object sees the lift only through the file just saved, which proves the round
        // trip.
        Blocklist again;
        QVERIFY(again.load(path("deutsch.txt"), path("deutsch-blocklist.txt")).ok());
        QVERIFY(!again.contains(QStringLiteral("BESCHISSEN")));
        // The lift covers one word only; other forms holding the stem stay blocked.
        QVERIFY(again.contains(QStringLiteral("GESCHISSEN")));
    }

    // Words that are no words of the game by their dictionary form alone.
    void wordRules_data() {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("reason");
        using R = data::WordRuleReason;
        // ZZGL and KM have no vowel, so they are judged NoVowel.
        QTest::newRow("no vowel") << true << "ZZGL" << int(R::NoVowel);
        QTest::newRow("unit") << true << "KM" << int(R::NoVowel);
        // In English Y counts as a vowel, so GYM passes.
        QTest::newRow("y is a vowel") << false << "GYM" << int(R::None);
        QTest::newRow("umlaut spelt out has a vowel") << true << "AEH" << int(R::None);
        // PST has no vowel but is listed in notAbbreviations, which exempts it from the vowel
        // rule.
        QTest::newRow("interjection kept") << true << "PST" << int(R::None);
        QTest::newRow("roman numeral") << false << "XIV" << int(R::RomanNumeral);
        QTest::newRow("large roman numeral") << false << "MCMXCIV" << int(R::RomanNumeral);
        // MIX is a well-formed numeral too, yet notAbbreviations exempts it as well.
        QTest::newRow("roman-looking word kept") << false << "MIX" << int(R::None);
        // IVX and CIVIL use only numeral letters but do not form a valid numeral in that order, so
        // they are ordinary words.
        QTest::newRow("no numeral: wrong order") << false << "IVX" << int(R::None);
        QTest::newRow("word of roman letters") << false << "CIVIL" << int(R::None);
        QTest::newRow("listed abbreviation") << false << "ETC" << int(R::ListedAbbreviation);
        QTest::newRow("name") << true << "HEIDI" << int(R::Name);
        QTest::newRow("ordinary word") << true << "HAUS" << int(R::None);
    }
    void wordRules() {
        QFETCH(bool, german);
        QFETCH(QString, word);
        QFETCH(int, reason);
        // Rules built by hand: one listed abbreviation, two exempt words and one name, so each row
        // reaches one reason without shipped files.
        data::WordRules rules;
        rules.german = german;
        rules.abbreviations = {QStringLiteral("ETC")};
        rules.notAbbreviations = {QStringLiteral("PST"), QStringLiteral("MIX")};
        rules.names = {QStringLiteral("HEIDI")};
        QCOMPARE(int(data::judgeWord(word, rules)), reason);
    }

    // The shipped rules load beside the shipped lists and hold what they are for.
    void shippedRules_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("reason");
        using R = data::WordRuleReason;
        QTest::newRow("de name") << "deutsch" << "HEIDI" << int(R::Name);
        QTest::newRow("de surname") << "deutsch" << "MERKEL" << int(R::Name);
        QTest::newRow("de brand") << "deutsch" << "ALDI" << int(R::Name);
        // A name-like word that is also an ordinary word must not be in the shipped names.
        QTest::newRow("de word like a name") << "deutsch" << "FAUST" << int(R::None);
        QTest::newRow("de listed") << "deutsch" << "ETC" << int(R::ListedAbbreviation);
        QTest::newRow("en listed") << "english" << "ASSN" << int(R::ListedAbbreviation);
        QTest::newRow("en interjection") << "english" << "PSST" << int(R::None);
        QTest::newRow("en nth") << "english" << "NTH" << int(R::None);
    }
    void shippedRules() {
        QFETCH(QString, language);
        QFETCH(QString, word);
        QFETCH(int, reason);
        Blocklist list(language == QLatin1String("deutsch"));
        QVERIFY(list.load(shippedList(language), path("none.txt")).ok());
        // rules() returns the word rules loaded beside the shipped list by the load call above.
        QCOMPARE(int(data::judgeWord(word, list.rules())), reason);
    }

    // The English list keeps the capitalised ordinary words that --skip-capitalised would drop.
    void capitalisedKept() {
        Blocklist list(false);
        QVERIFY(list.load(shippedList(QStringLiteral("english")), path("none.txt")).ok());
        // Five capitalised ordinary words, the place name London, the first name Heidi, and one
        // lower-case word. With skipCapitalised, London and Heidi are dropped and counted as
        // capitalised, while the English list keeps the other five.
        writeFile(path("list.txt"), "Monday\nJewish\nGerman\nSikh\nLondon\nHeidi\nhouse\n");
        data::ImportOptions options;
        options.german = false;
        options.skipCapitalised = true;
        options.blocklist = &list;
        data::ImportCounts counts;
        QVERIFY(data::importWords(path("english.mdb"), {path("list.txt")}, options, counts).ok());
        // The comparison depends on order, so the dictionary must give its words back in
        // alphabetical order.
        QCOMPARE(wordsIn(m_dir.path(), QStringLiteral("english")),
                 (QStringList{"GERMAN", "HOUSE", "JEWISH", "MONDAY", "SIKH"}));
        QCOMPARE(counts.capitalised, 2);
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
        // "*schiss*" is accepted, while "*ab*" is refused as an inside-stem too short to block.
        QTest::newRow("stem inside words too short") << "hure\n*schiss*\n*ab*\n"
                                                     << "3";
        // A star only in front is neither a stem (star at the end) nor an inside-stem (stars at
        // both ends).
        QTest::newRow("star in front only") << "*hure\n"
                                            << "1";
    }
    void faultyLine() {
        QFETCH(QString, text);
        QFETCH(QString, lineNumber);
        Blocklist list;
        const data::Status status = list.loadText(text);
        QVERIFY(!status.ok());
        // The error text is German; "Zeile" followed by the number names the faulty line.
        QVERIFY2(status.error().contains(QStringLiteral("Zeile ") + lineNumber),
                 qPrintable(status.error()));
        // On a faulty line nothing is kept, not even the valid lines read before it.
        QCOMPARE(list.size(), 0);
    }

    // The teacher's additions and removals are saved beside the dictionary and, loaded again
    // over the shipped list, give the same effective list; a later change wins.
    void overlayRoundTrip() {
        // Two stems and one exact word, so removals can hit a single form, a whole stem or an
        // exact entry.
        writeFile(path("shipped.txt"), "hure*\nfick*\nneger\n");
        Blocklist list;
        QVERIFY(list.load(path("shipped.txt"), path("deutsch-blocklist.txt")).ok());
        QVERIFY(list.remove(QStringLiteral("HUREN")));  // one form of a shipped stem
        // Removing and then adding the same word cancels out, so neither step shows in changes.
        QVERIFY(list.remove(QStringLiteral("neger")));
        QVERIFY(list.add(QStringLiteral("Möse")));
        QVERIFY(list.add(QStringLiteral("neger")));  // undoes the removal above
        // add returns true for a word that is already blocked, but records nothing.
        QVERIFY(list.add(QStringLiteral("fick")));   // already blocked: nothing to record
        // An entry with a blank is no word or stem, so add refuses it.
        QVERIFY(!list.add(QStringLiteral("two words")));
        // Changes are recorded in upper case with umlauts spelt out, in the order they were made:
        // "-HUREN" lifts one form, "+MOESE" blocks the new word.
        QCOMPARE(list.changes(), (QStringList{"-HUREN", "+MOESE"}));
        QVERIFY(list.save().ok());

        Blocklist again;
        QVERIFY(again.load(path("shipped.txt"), path("deutsch-blocklist.txt")).ok());
        // words() is the effective list after the overlay, so the reload must equal the edited
        // list.
        QCOMPARE(again.words(), list.words());
        QVERIFY(again.contains(QStringLiteral("HURE")));
        QVERIFY(!again.contains(QStringLiteral("HUREN")));
        QVERIFY(again.contains(QStringLiteral("MOESE")));
        QVERIFY(again.contains(QStringLiteral("NEGER")));

        // A shipped update arrives; the teacher's removal still holds.
        writeFile(path("shipped.txt"), "hure*\nfick*\nneger\nnutte\n");
        // Loading again into the same object takes the new shipped list, which now holds an extra
        // word, and applies the saved overlay over it.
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
        // The second line has neither "+" nor "-", so it is no change.
        writeFile(path("deutsch-blocklist.txt"), "+MOESE\nNUTTE\n");
        Blocklist list;
        const data::Status status = list.load(path("shipped.txt"), path("deutsch-blocklist.txt"));
        QVERIFY(!status.ok());
        QVERIFY2(status.error().contains(QStringLiteral("Zeile 2")), qPrintable(status.error()));
        // The refusal also drops the shipped list that read without error, so a faulty overlay
        // never leaves a half-applied list.
        QCOMPARE(list.size(), 0);
    }

    // The teacher's file replaced by something that is no file (a pupil's link to a private
    // file, a FIFO): loading neither follows nor waits on it and fails; saving neither writes
    // through it nor replaces it, and says why.
    void overlayNotAFile_data() {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("link to a private file") << false;
        QTest::newRow("FIFO") << true;
    }
    void overlayNotAFile() {
        QFETCH(bool, fifo);
        writeFile(path("shipped.txt"), "hure\n");
        // A second temporary folder, outside the test folder, stands for a file the overlay path
        // must not reach.
        QTemporaryDir other;
        const QString privateFile = other.filePath(QStringLiteral("private"));
        writeFile(privateFile, "-HURE\n");
        const QString overlay = path("deutsch-blocklist.txt");
        // A FIFO with no writer would block a reader that opens it, so load must fail without
        // opening it.
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(overlay).constData(), 0666), 0);
        else
            QVERIFY(QFile::link(privateFile, overlay));
        Blocklist list;
        // Loading fails for both kinds of entry at the overlay path.
        QVERIFY(!list.load(path("shipped.txt"), overlay).ok());
        // The list still takes changes after the failed load, so save below has something to
        // write.
        QVERIFY(list.add(QStringLiteral("Möse")));
        const data::Status saved = list.save();
        QVERIFY(!saved.ok());
        // The German message states that the overlay is not an ordinary file.
        QVERIFY2(saved.error().contains(QStringLiteral("keine gewöhnliche Datei")),
                 qPrintable(saved.error()));
        QFile kept(privateFile);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The private file behind the link keeps its content, so save wrote nothing through the
        // link.
        QCOMPARE(kept.readAll(), QByteArray("-HURE\n"));
        // The entry at the overlay path is still a FIFO or still a link, so save did not replace
        // it with a regular file.
        QVERIFY(!QFileInfo(overlay).isFile() || QFileInfo(overlay).isSymLink());
        // Removed here because init lists only QDir::Files, and Qt files FIFOs and links to files
        // that are gone under system entries, so init would not remove it.
        QFile::remove(overlay);
    }

    // A missing shipped list is an error, not an empty list that would let every word in.
    void missingShippedList() {
        Blocklist list;
        // A missing shipped list fails even though a missing overlay is accepted.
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
        // One word is stored in lower case, so the removal must match regardless of case.
        const QStringList before{"HAUS", "HURE", "MARSCH", "ARSCH", "VOEGEL", "VOEGELN",
                                 "hure",  // stored in lower case by an old tool
                                 "ZOO"};
        writeDictionary(m_dir.path(), QStringLiteral("deutsch"), before);
        Blocklist list;
        QVERIFY(list.loadText(QStringLiteral("hure*\narsch*\nvögeln\n")).ok());
        QStringList removed;
        // With apply false this is a dry run: removed is filled but the dictionary stays as it is.
        const data::Status status =
            data::removeBlockedWords(path("deutsch.mdb"), list, apply, removed);
        QVERIFY2(status.ok(), qPrintable(status.error()));
        // ARSCH and both spellings of HURE fall under the stems, VOEGELN under the exact entry;
        // MARSCH holds the stem only inside and VOEGEL is no exact match. The order is by code
        // point, so the lower-case word comes last.
        QCOMPARE(removed, (QStringList{"ARSCH", "HURE", "VOEGELN", "hure"}));
        // In a dry run every word is still there, compared sorted since the file order is not
        // checked.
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
        // Even with apply true, a missing dictionary is an error.
        QVERIFY(!data::removeBlockedWords(path("deutsch.mdb"), list, true, removed).ok());
        // The failed clean must not leave an empty dictionary file behind.
        QVERIFY(!QFile::exists(path("deutsch.mdb")));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(BlocklistTest)
#include "test_blocklist.moc"

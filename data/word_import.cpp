/*
 * Builds a SQLite word dictionary and fills it from text word lists. importWords first reads and
 * decodes every list through readLists, then makes sure the wort table exists through
 * createDictionary. addWords then inserts, in one BEGIN IMMEDIATE transaction, each line that
 * passes its filters, and counts every line that does not under the first reason that applies. A
 * dictionary that does not exist yet is built under a temporary name beside it and gets its real
 * name only on success. abbreviationsIn uses the same decoding and abbreviation tests to list
 * candidate abbreviations without writing anything.
 */
#include "data/word_import.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "data/dictionary_file.h"
#include "data/dictionary_index.h"
#include "data/sqlite_util.h"

namespace data {

using detail::DbHandle;
using detail::Statement;

namespace {

// IF NOT EXISTS lets createDictionary run on a dictionary that already has the table.
constexpr const char* kCreateWort = "CREATE TABLE IF NOT EXISTS wort(Woerter TEXT)";
constexpr const char* kCreateHighscore =
    "CREATE TABLE highscore(Name TEXT, Punkte INTEGER, Datum DATE, Zeit TIME)";
constexpr const char* kSelectWords = "SELECT Woerter FROM wort";
constexpr const char* kInsertWord = "INSERT INTO wort(Woerter) VALUES(?1)";

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

Status failed(sqlite3* db, int rc, const QString& path) {
    return Status::failure(detail::sqliteMessage(db, rc, fileNameOf(path)));
}

}  // namespace

// German spelling writes umlauts and ß as two capitals, so "Bär" becomes "BAER" and "Straße"
// becomes "STRASSE". Each character is upper-cased before the switch, so ä and Ä both match. Any
// other language is only upper-cased.
QString dictionarySpelling(const QString& text, bool german) {
    if (!german)
        return text.toUpper();
    QString upper;
    upper.reserve(text.size() + 4);
    for (QChar c : text) {
        switch (c.toUpper().unicode()) {
            case 0x00C4:  // Ä
                upper += QLatin1String("AE");
                break;
            case 0x00D6:  // Ö
                upper += QLatin1String("OE");
                break;
            case 0x00DC:  // Ü
                upper += QLatin1String("UE");
                break;
            case 0x00DF:  // ß (no single-letter upper case in Qt)
            case 0x1E9E:  // ẞ
                upper += QLatin1String("SS");
                break;
            default:
                upper += c.toUpper();
                break;
        }
    }
    return upper;
}

// For languages other than German, any character above 0x7F refuses the word before it is
// upper-cased. The result must consist only of A-Z, so "e-mail" or "zwei Wörter" give nullopt.
std::optional<QString> normaliseWord(const QString& word, bool german, int minLetters) {
    const QString trimmed = word.trimmed();
    if (!german) {
        for (QChar c : trimmed) {
            if (c.unicode() > 0x7f)
                return std::nullopt;
        }
    }
    const QString upper = dictionarySpelling(trimmed, german);
    // The length is measured after umlauts are spelled out, so "Öl" counts as three letters
    // ("OEL").
    if (upper.isEmpty() || upper.size() < minLetters)
        return std::nullopt;
    for (QChar c : upper) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return std::nullopt;
    }
    return upper;
}

// Opens or creates the file and makes sure the table exists, then calls detail::makeWordsUnique;
// its out flag is not used here. A failing step returns SQLite's message with the file's name.
Status createDictionary(const QString& path) {
    sqlite3* raw = nullptr;
    int rc = detail::openOrCreate(path, &raw);
    if (rc != SQLITE_OK)
        return failed(nullptr, rc, path);
    DbHandle db(raw);
    rc = detail::execConstant(db.db, kCreateWort);
    bool unique = false;
    if (rc == SQLITE_OK)
        rc = detail::makeWordsUnique(db.db, unique);
    if (rc != SQLITE_OK)
        return failed(db.db, rc, path);
    return Status::success();
}

// An existing path is refused so that nothing is overwritten.
Status createHighscore(const QString& path) {
    if (QFileInfo::exists(path)) {
        return Status::failure(
            QStringLiteral("Die Datei „%1“ gibt es schon; sie bleibt unverändert.")
                .arg(fileNameOf(path)));
    }
    sqlite3* raw = nullptr;
    int rc = detail::openOrCreate(path, &raw);
    if (rc != SQLITE_OK)
        return failed(nullptr, rc, path);
    DbHandle db(raw);
    rc = detail::execConstant(db.db, kCreateHighscore);
    if (rc != SQLITE_OK) {
        // The message is taken before the connection is closed. The connection closes before the
        // half-made file is removed, and db.db is cleared afterwards.
        const Status status = failed(db.db, rc, path);
        sqlite3_close_v2(db.db);
        db.db = nullptr;
        QFile::remove(path);
        return status;
    }
    return Status::success();
}

namespace {

// A decoded list, plus whether its all-capital lines count as abbreviations.
struct WordList {
    DecodedText decoded;
    bool abbreviationsApply = true;
};

// "-" reads standard input. The first list that cannot be opened or decoded ends the loop with its
// status, and lists and counts.files keep only the lists read before it.
Status readLists(const QStringList& files, QList<WordList>& lists, ImportCounts& counts) {
    for (const QString& file : files) {
        QFile in(file);
        const bool opened = file == QLatin1String("-") ? in.open(stdin, QIODevice::ReadOnly)
                                                       : in.open(QIODevice::ReadOnly);
        if (!opened) {
            return Status::failure(
                QStringLiteral("Die Wortliste „%1“ kann nicht gelesen werden.").arg(file));
        }
        WordList list;
        const Status status = decodeText(in.readAll(), file, list.decoded);
        if (!status)
            return status;
        // Judged by the list's entries: a list typed in capitals has no abbreviations to tell
        // by their capitals, however many of its entries are written otherwise.
        qint64 capitalsOnly = 0;
        qint64 others = 0;
        forEachLine(list.decoded.text, [&](QStringView rawLine) {
            const QStringView line = rawLine.trimmed();
            if (!std::any_of(line.begin(), line.end(), [](QChar c) { return c.isLetter(); }))
                return;
            if (std::any_of(line.begin(), line.end(), [](QChar c) { return c.isLower(); }))
                ++others;
            else
                ++capitalsOnly;
        });
        // Only lines with at least one letter are counted. With 30 lines that have a small letter
        // and 10 that have none, abbreviations apply; with 100 all-capital lines and 5 others, or
        // with a tie, they do not.
        list.abbreviationsApply = others > capitalsOnly;
        counts.files.append({file, list.decoded.encoding, list.decoded.lineEnds});
        lists.append(std::move(list));
    }
    return Status::success();
}

// Two or more letters, none of them lower case.
bool isAbbreviation(QStringView line) {
    // "EU" is one, while "A", "Eu" and "E-U" are not.
    if (line.size() < 2)
        return false;
    return std::all_of(line.begin(), line.end(),
                       [](QChar c) { return c.isLetter() && !c.isLower(); });
}

// A word of letters with a capital after a small letter: AfD, GmbH, YouTube (not "zwei Wörter",
// which is no word at all).
bool isMixedCase(QStringView line) {
    // In "YouTube" the first Y is passed over (i is 0), o sets lower, and T then returns true.
    // "Haus" is false, and so is "McDonald's" because of the apostrophe.
    if (!std::all_of(line.begin(), line.end(), [](QChar c) { return c.isLetter(); }))
        return false;
    bool lower = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c.isLower())
            lower = true;
        else if (i > 0 && c.isUpper() && lower)
            return true;
    }
    return false;
}

// Stored words are kept as their UTF-8 bytes, so addWords can compare its own keys in the same
// form. NULL cells are skipped. Stopping on anything other than SQLITE_DONE is an error.
Status readWords(sqlite3* db, const QString& path, std::unordered_set<std::string>& words) {
    Statement select(db, kSelectWords);
    if (!select.ok())
        return failed(db, select.prepareResult(), path);
    int rc;
    while ((rc = select.step()) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        if (text)
            words.emplace(text, std::size_t(sqlite3_column_bytes(select.get(), 0)));
    }
    return rc == SQLITE_DONE ? Status::success() : failed(db, rc, path);
}

// Adds the words of lists to the open dictionary db in one transaction.
Status addWords(sqlite3* db, const QString& path, const QList<WordList>& lists,
                const ImportOptions& options, ImportCounts& counts) {
    // IMMEDIATE takes the write lock at once, before the existing words are read.
    int rc = detail::execConstant(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return failed(db, rc, path);
    // Read under the write lock: a word another program adds meanwhile is not added again.
    std::unordered_set<std::string> known;
    Status status = readWords(db, path, known);
    if (!status) {
        detail::execConstant(db, "ROLLBACK");
        return status;
    }
    Statement insert(db, kInsertWord);
    if (!insert.ok()) {
        status = failed(db, insert.prepareResult(), path);
        detail::execConstant(db, "ROLLBACK");
        return status;
    }
    std::unordered_set<std::string> imported;
    WordRules noRules;
    noRules.german = options.german;
    // Explicit rules win, then the blocklist's rules. Otherwise empty rules are used, with only
    // the language set.
    const WordRules& rules = options.rules       ? *options.rules
                             : options.blocklist ? options.blocklist->rules()
                                                 : noRules;
    for (const WordList& list : lists) {
        forEachLine(list.decoded.text, [&](QStringView rawLine) {
            // After a failed insert, the remaining lines of this list do nothing, and the loop
            // below stops at the next list.
            if (!status)
                return;
            const QStringView line = rawLine.trimmed();
            ++counts.linesRead;
            if (line.isEmpty()) {
                ++counts.emptyLines;
                return;
            }
            const std::optional<QString> word = normaliseWord(line.toString(), options.german);
            // The test looks at the line's first character as written. An exception is made only
            // when the spelled-out form is listed in capitalisedKept.
            if (options.skipCapitalised && line.front().isUpper() &&
                !(word && rules.capitalisedKept.contains(*word))) {
                ++counts.capitalised;
                return;
            }
            if (list.abbreviationsApply && isAbbreviation(line)) {
                ++counts.abbreviations;
                ++counts.abbrCapitals;
                return;
            }
            if (isMixedCase(line)) {
                ++counts.abbreviations;
                ++counts.abbrMixedCase;
                return;
            }
            if (!word) {
                ++counts.notLetters;
                return;
            }
            // The limit applies to the spelled-out form, so an umlaut counts as two letters.
            if (word->size() > kMaxWordLetters) {
                ++counts.tooLong;
                return;
            }
            switch (judgeWord(*word, rules)) {
                case WordRuleReason::None:
                    break;
                case WordRuleReason::NoVowel:
                    ++counts.abbreviations;
                    ++counts.abbrNoVowel;
                    return;
                case WordRuleReason::RomanNumeral:
                    ++counts.abbreviations;
                    ++counts.abbrRoman;
                    return;
                case WordRuleReason::ListedAbbreviation:
                    ++counts.abbreviations;
                    ++counts.abbrListed;
                    return;
                case WordRuleReason::Name:
                    // Judged after the blocklist: a blocked name counts as blocked.
                    break;
            }
            if (options.blocklist && options.blocklist->contains(*word)) {
                ++counts.blocked;
                return;
            }
            // Listed names are skipped whatever judgeWord returned, after the blocklist has had
            // its say.
            if (rules.names.contains(*word)) {
                ++counts.names;
                return;
            }
            const QByteArray utf8 = word->toUtf8();
            std::string key(utf8.constData(), std::size_t(utf8.size()));
            // known holds the words stored before this import, and imported holds the words this
            // import has added. That is what separates alreadyPresent from duplicates.
            if (known.count(key)) {
                ++counts.alreadyPresent;
                return;
            }
            if (!imported.insert(std::move(key)).second) {
                ++counts.duplicates;
                return;
            }
            // The one prepared statement is reset and used for every word. SQLITE_TRANSIENT makes
            // SQLite take its own copy of the bytes.
            insert.reset();
            sqlite3_bind_text(insert.get(), 1, utf8.constData(), int(utf8.size()),
                              SQLITE_TRANSIENT);
            rc = insert.step();
            if (rc != SQLITE_DONE) {
                status = failed(db, rc, path);
                return;
            }
            ++counts.added;
        });
        if (!status)
            break;
    }
    insert = Statement();
    if (status) {
        rc = detail::execConstant(db, "COMMIT");
        if (rc != SQLITE_OK)
            status = failed(db, rc, path);
    }
    // A failed COMMIT also ends in ROLLBACK, so the dictionary keeps no part of the import.
    if (!status)
        detail::execConstant(db, "ROLLBACK");
    return status;
}

// Removes a dictionary file built under a temporary name, with what SQLite left beside it.
void removeDatabaseFile(const QString& path) {
    // SQLite may have left a journal, WAL or shared-memory file beside the dictionary, named with
    // these suffixes.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

}  // namespace

Status importWords(const QString& dictionaryPath, const QStringList& files,
                   const ImportOptions& options, ImportCounts& counts) {
    // counts is cleared at once, and the counts of this run build up in result. Only on success
    // are they all copied over; on failure only the list of files read is.
    counts = ImportCounts{};
    // Read every list first, so that an unreadable one leaves the file untouched.
    QList<WordList> lists;
    ImportCounts result;
    Status status = readLists(files, lists, result);
    if (!status)
        return status;

    const bool exists = QFileInfo::exists(dictionaryPath);
    QString target = dictionaryPath;
    if (!exists) {
        // A temporary name beside the dictionary, so that the rename stays on one file system.
        QTemporaryFile reserved(dictionaryPath + QStringLiteral(".new-XXXXXX"));
        if (!reserved.open()) {
            return Status::failure(
                QStringLiteral("Im Ordner von „%1“ kann keine Datei angelegt werden: %2")
                    .arg(fileNameOf(dictionaryPath), reserved.errorString()));
        }
        // QTemporaryFile only finds a free name here. The empty file it made is removed again
        // before SQLite creates the dictionary.
        target = reserved.fileName();
        // Left for SQLite to create with the usual permissions.
        reserved.close();
        reserved.remove();
    }
    // Also runs on an existing dictionary, to make sure the table is there.
    status = createDictionary(target);
    if (status) {
        sqlite3* raw = nullptr;
        const int rc = detail::openExisting(target, &raw);
        DbHandle db(raw);
        // Messages name dictionaryPath, so the temporary name never shows.
        status = rc == SQLITE_OK ? addWords(db.db, dictionaryPath, lists, options, result)
                                 : failed(nullptr, rc, dictionaryPath);
    }
    if (!exists) {
        if (status && !QFile::rename(target, dictionaryPath)) {
            status = Status::failure(
                QStringLiteral("Das neue Wörterbuch „%1“ konnte nicht angelegt werden.")
                    .arg(fileNameOf(dictionaryPath)));
        }
        // The kept journal of the new file under its temporary name is of no further use.
        if (status)
            QFile::remove(target + QStringLiteral("-journal"));
        // On failure the file under the temporary name and what SQLite left beside it are removed.
        // An existing dictionary relies on the rollback in addWords instead.
        if (!status)
            removeDatabaseFile(target);
    }
    if (status)
        counts = result;
    else
        counts.files = result.files;
    return status;
}

// A spelling is reported only if no line in any list gives it as an ordinary word. "EU" alone is
// reported, but "AB" next to "ab" is dropped, because both become "AB". Lines that give no word
// are ignored. sourceWords, when given, receives every spelling met.
Status abbreviationsIn(const QStringList& files, bool german, QStringList& abbreviations,
                       QSet<QString>* sourceWords) {
    abbreviations.clear();
    QList<WordList> lists;
    ImportCounts ignored;
    const Status status = readLists(files, lists, ignored);
    if (!status)
        return status;
    QSet<QString> found;
    QSet<QString> words;
    for (const WordList& list : std::as_const(lists)) {
        forEachLine(list.decoded.text, [&](QStringView rawLine) {
            const QStringView line = rawLine.trimmed();
            const std::optional<QString> word = normaliseWord(line.toString(), german);
            if (!word)
                return;
            if (sourceWords)
                sourceWords->insert(*word);
            if ((list.abbreviationsApply && isAbbreviation(line)) || isMixedCase(line))
                found.insert(*word);
            else
                words.insert(*word);
        });
    }
    found.subtract(words);
    abbreviations = QStringList(found.begin(), found.end());
    abbreviations.sort();
    return Status::success();
}

// Passes apply through to cleanDictionary. removed is filled only when that succeeds and stays
// empty otherwise.
Status removeBlockedWords(const QString& dictionaryPath, const Blocklist& blocklist, bool apply,
                          QStringList& removed) {
    removed.clear();
    CleanResult result;
    const Status status = cleanDictionary(dictionaryPath, blocklist, apply, result);
    if (status)
        removed = result.removed;
    return status;
}

}  // namespace data

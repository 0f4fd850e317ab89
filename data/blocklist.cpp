/*
 * Builds the school blocklist from a shipped list, an optional exceptions file beside it, four
 * word rule lists named after the shipped file, and an overlay of the teacher's changes in the
 * data folder. Entries are single words, "STEM*" for a stem with its inflected forms, or "*STEM*"
 * for a stem that also blocks any word containing it. load or loadText fills the raw lists, and
 * rebuild derives from them the blocked and lifted word sets, the stem lists and, per stem, its
 * positions inside the exception words. contains and uncoveredStems read only those derived
 * members; add and remove record a change and rebuild, and save writes the changes back.
 */
#include "data/blocklist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

#include "data/safe_file.h"
#include "data/text_decode.h"
#include "data/word_import.h"

namespace data {

namespace {

// Ends a stem entry ("STEM*") and, at both ends, marks an inside stem ("*STEM*"); stemOf,
// isInsideStem and normaliseBlocklistEntry all test for this one character.
constexpr QChar kStemMark = u'*';

// Every ending of the language's nouns, verbs, adjectives and participles that a stem of the
// list needs. A stem is chosen so that none of its forms is an innocent word.
const QStringList kGermanEndings = {QString(),
                                    QStringLiteral("E"),
                                    QStringLiteral("EM"),
                                    QStringLiteral("EN"),
                                    QStringLiteral("ER"),
                                    QStringLiteral("ERN"),
                                    QStringLiteral("ERS"),
                                    QStringLiteral("ES"),
                                    QStringLiteral("EST"),
                                    QStringLiteral("ET"),
                                    QStringLiteral("N"),
                                    QStringLiteral("NS"),
                                    QStringLiteral("S"),
                                    QStringLiteral("ST"),
                                    QStringLiteral("T"),
                                    QStringLiteral("TE"),
                                    QStringLiteral("TEM"),
                                    QStringLiteral("TEN"),
                                    QStringLiteral("TER"),
                                    QStringLiteral("TES"),
                                    QStringLiteral("TEST"),
                                    QStringLiteral("TET"),
                                    QStringLiteral("END"),
                                    QStringLiteral("ENDE"),
                                    QStringLiteral("ENDEM"),
                                    QStringLiteral("ENDEN"),
                                    QStringLiteral("ENDER"),
                                    QStringLiteral("ENDES"),
                                    QStringLiteral("ENS"),
                                    QStringLiteral("IN"),
                                    QStringLiteral("INNEN")};

// Used for every list whose language is not German, since WordRules::load sets german only for
// "deutsch"; the empty first ending keeps the bare stem blocked too.
const QStringList kEnglishEndings = {QString(),
                                     QStringLiteral("S"),
                                     QStringLiteral("ES"),
                                     QStringLiteral("ED"),
                                     QStringLiteral("ER"),
                                     QStringLiteral("ERS"),
                                     QStringLiteral("ING"),
                                     QStringLiteral("INGS"),
                                     QStringLiteral("Y")};

// Every line starts with '#', so entryText strips the header when the overlay is read back.
constexpr const char* kOverlayHeader =
    "# Changes of the school blocklist made in this data folder; kept across updates.\n"
    "# +WORD blocks a word, -WORD lifts one of the shipped list; WORD* stands for its forms.\n";

// A missing file sets *missing (when given) and fails.
Status readText(const QString& path, QString& text, bool* missing = nullptr) {
    QByteArray bytes;
    // The missing flag is passed straight through, so Blocklist::load can tell an absent overlay
    // from one that exists but cannot be read.
    if (const Status read = readFileSafely(path, bytes, missing); !read) {
        return Status::failure(QStringLiteral("Die Sperrliste „%1“ kann nicht gelesen werden. %2")
                                   .arg(QFileInfo(path).fileName(), read.error()));
    }
    DecodedText decoded;
    // A decoding failure is returned as decodeText reports it, without the wrapper text used for
    // read errors.
    const Status status = decodeText(bytes, QFileInfo(path).fileName(), decoded);
    if (!status)
        return status;
    text = std::move(decoded.text);
    return Status::success();
}

// lineNumber counts every line, blank and comment lines included, so it matches the line in the
// file; the whole raw line, comment and all, is quoted.
Status badLine(const QString& fileName, int lineNumber, QStringView line) {
    return Status::failure(QStringLiteral("Die Sperrliste „%1“ hat in Zeile %2 keinen gültigen "
                                          "Eintrag: „%3“.")
                               .arg(fileName)
                               .arg(lineNumber)
                               .arg(line.toString()));
}

// The line without its comment and surrounding blanks.
QStringView entryText(QStringView line) {
    // Everything from the first '#' on is comment, so an entry can never contain '#'; e.g. "HAUS*
    // # forms" gives "HAUS*".
    const qsizetype hash = line.indexOf(u'#');
    return (hash < 0 ? line : line.first(hash)).trimmed();
}

// Reads a list of one entry a line; comments and blank lines are skipped. `take` gets each
// entry and returns false when it cannot read it, which ends the reading with that line named.
template <typename Take>
Status parseEntries(const QString& text, const QString& fileName, Take take) {
    int lineNumber = 0;
    Status status = Status::success();
    forEachLine(text, [&](QStringView line) {
        ++lineNumber;
        const QStringView entry = entryText(line);
        // Once a line has failed, status stays false and later lines are skipped, so only the
        // first bad line is reported, with its own number.
        if (!status || entry.isEmpty())
            return;
        if (!take(entry))
            status = badLine(fileName, lineNumber, line);
    });
    return status;
}

}  // namespace

const QStringList& inflectionEndings(bool german) {
    return german ? kGermanEndings : kEnglishEndings;
}

std::optional<QString> normaliseBlocklistEntry(const QString& entry, bool german) {
    QString trimmed = entry.trimmed();
    const bool stem = trimmed.endsWith(kStemMark);
    if (stem)
        trimmed.chop(1);
    // An inside stem needs the mark at both ends; a leading mark without a trailing one is not
    // stripped here and is left for normaliseWord to judge.
    const bool inside = stem && trimmed.startsWith(kStemMark);
    if (inside)
        trimmed.remove(0, 1);
    // A stem found inside other words needs three letters at least: shorter ones are in too
    // many innocent words to review.
    const std::optional<QString> word = normaliseWord(trimmed, german, inside ? 3 : 2);
    if (!word)
        return std::nullopt;
    // The marks are put back around the normalised word, so equal entries compare equal as strings
    // in change, rebuild and entries.
    if (inside)
        return kStemMark + *word + kStemMark;
    return stem ? *word + kStemMark : *word;
}

namespace {
bool isInsideStem(const QString& entry) {
    // At least one character must lie between the two marks, so a lone "**" is not taken as an
    // inside stem.
    return entry.size() > 2 && entry.startsWith(kStemMark) && entry.endsWith(kStemMark);
}
// The stem of an entry without its marks; empty for a single word.
QString stemOf(const QString& entry) {
    if (isInsideStem(entry))
        return entry.mid(1, entry.size() - 2);
    if (entry.endsWith(kStemMark))
        return entry.chopped(1);
    return QString();
}
}  // namespace

QStringList expandBlocklistEntry(const QString& normalisedEntry, bool german) {
    // A single word expands to itself; both stem kinds expand to the stem plus every ending, e.g.
    // "HAUS*" in German gives 31 words from "HAUS" to "HAUSINNEN".
    if (!normalisedEntry.endsWith(kStemMark))
        return {normalisedEntry};
    const QString stem = stemOf(normalisedEntry);
    QStringList words;
    for (const QString& ending : inflectionEndings(german)) words << stem + ending;
    return words;
}

QString shippedBlocklistPath(const QString& programFolder, const QString& language) {
    return QDir(programFolder).filePath(QStringLiteral("blocklist/%1.txt").arg(language));
}

QString blocklistExceptionsPath(const QString& shippedPath) {
    const QFileInfo info(shippedPath);
    // completeBaseName drops only the last suffix: ".../deutsch.txt" gives
    // ".../deutsch-exceptions.txt".
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-exceptions.txt"));
}

QString blocklistOverlayPath(const QString& dataFolder, const QString& language) {
    return QDir(dataFolder).filePath(QStringLiteral("%1-blocklist.txt").arg(language));
}

namespace {

// Reads one word list of the rules; a missing file is an empty list.
Status readRuleList(const QString& path, bool german, QSet<QString>& words) {
    // Cleared first, so a missing file leaves an empty set rather than the words of an earlier
    // load.
    words.clear();
    if (!QFileInfo::exists(path))
        return Status::success();
    QString text;
    Status status = readText(path, text);
    if (!status)
        return status;
    // Several words a line, separated by blanks.
    return parseEntries(text, QFileInfo(path).fileName(), [&](QStringView entry) {
        for (const QStringView part : entry.split(u' ', Qt::SkipEmptyParts)) {
            // Each part is normalised with normaliseWord's default minimum length; a part that
            // does not normalise fails the whole line.
            const std::optional<QString> word = normaliseWord(part.toString(), german);
            if (!word)
                return false;
            words.insert(*word);
        }
        return true;
    });
}

bool isRomanNumeral(const QString& word) {
    static const QRegularExpression roman(
        QStringLiteral("^M{0,3}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})$"));
    // The pattern accepts the empty string, since every group may be empty, hence the extra
    // isEmpty test.
    return !word.isEmpty() && roman.match(word).hasMatch();
}

}  // namespace

Status WordRules::load(const QString& folder, const QString& language) {
    // The rule files are named after the language and sit in the given folder, e.g.
    // folder/deutsch-names.txt; reading stops at the first list that fails, and any list not
    // reached keeps its old contents.
    german = language == QLatin1String("deutsch");
    const QDir dir(folder);
    const auto file = [&](const char* suffix) {
        return dir.filePath(language + QLatin1String(suffix));
    };
    Status status = readRuleList(file("-abbreviations.txt"), german, abbreviations);
    if (status)
        status = readRuleList(file("-not-abbreviations.txt"), german, notAbbreviations);
    if (status)
        status = readRuleList(file("-names.txt"), german, names);
    if (status)
        status = readRuleList(file("-capitalised.txt"), german, capitalisedKept);
    return status;
}

WordRuleReason judgeWord(const QString& word, const WordRules& rules) {
    if (rules.abbreviations.contains(word))
        return WordRuleReason::ListedAbbreviation;
    if (!rules.notAbbreviations.contains(word)) {
        const bool vowel = std::any_of(word.begin(), word.end(), [](QChar c) {
            return QStringView(u"AEIOUYÄÖÜ").contains(c);
        });
        if (!vowel)
            return WordRuleReason::NoVowel;
        if (isRomanNumeral(word))
            return WordRuleReason::RomanNumeral;
    }
    if (rules.names.contains(word))
        return WordRuleReason::Name;
    return WordRuleReason::None;
}

QString wordRuleReasonName(WordRuleReason reason) {
    switch (reason) {
        case WordRuleReason::None:
            return QString();
        case WordRuleReason::NoVowel:
            return QStringLiteral("Abkürzung (ohne Vokal)");
        case WordRuleReason::RomanNumeral:
            return QStringLiteral("Abkürzung (römische Zahl)");
        case WordRuleReason::ListedAbbreviation:
            return QStringLiteral("Abkürzung (Liste)");
        case WordRuleReason::Name:
            return QStringLiteral("Name oder Marke");
    }
    // Reached only for a value outside the enum, which gets the same empty name as None.
    return QString();
}

Status Blocklist::parseShipped(const QString& text, const QString& fileName) {
    // Entries are appended in file order; when a line fails, the entries before it stay in
    // m_shipped until the caller clears them.
    return parseEntries(text, fileName, [&](QStringView entry) {
        const std::optional<QString> normalised =
            normaliseBlocklistEntry(entry.toString(), m_german);
        if (normalised)
            m_shipped << *normalised;
        return normalised.has_value();
    });
}

Status Blocklist::parseOverlay(const QString& text, const QString& fileName) {
    return parseEntries(text, fileName, [&](QStringView entry) {
        // parseEntries never passes an empty entry, so front() has a character; the rest after the
        // sign is normalised, and "-Wort*" is stored as '-' followed by the normalised stem entry.
        const QChar sign = entry.front();
        const std::optional<QString> normalised =
            normaliseBlocklistEntry(entry.sliced(1).toString(), m_german);
        if ((sign != u'+' && sign != u'-') || !normalised)
            return false;
        m_changes << sign + *normalised;
        return true;
    });
}

Status Blocklist::load(const QString& shippedPath, const QString& overlayPath) {
    m_shipped.clear();
    m_changes.clear();
    m_overlayPath = overlayPath;
    QString text;
    // The order is shipped list, exceptions (only if the file exists), rule lists, then overlay;
    // each step runs only if every earlier one succeeded.
    Status status = readText(shippedPath, text);
    if (status)
        status = parseShipped(text, QFileInfo(shippedPath).fileName());
    const QString exceptionsPath = blocklistExceptionsPath(shippedPath);
    if (status && QFileInfo::exists(exceptionsPath)) {
        status = readText(exceptionsPath, text);
        if (status)
            status = parseExceptions(text, QFileInfo(exceptionsPath).fileName());
    }
    if (status) {
        const QFileInfo shipped(shippedPath);
        // The rules are read from the shipped list's folder under its base name, so "deutsch.txt"
        // reads "deutsch-abbreviations.txt" and so on; the rules' german flag is set from that
        // name.
        status = m_rules.load(shipped.absolutePath(), shipped.completeBaseName());
    }
    if (status) {
        // No file of changes is no change.
        bool missing = false;
        // A decoding failure leaves missing false, so only an absent overlay counts as having no
        // changes; an unreadable or undecodable one fails the load.
        status = readText(overlayPath, text, &missing);
        if (status)
            status = parseOverlay(text, QFileInfo(overlayPath).fileName());
        else if (missing)
            status = Status::success();
    }
    // Any failure empties the list and the rules rather than keeping part of a file, but the rules
    // keep the list's language flag.
    if (!status) {
        m_shipped.clear();
        m_changes.clear();
        m_exceptions.clear();
        m_rules = WordRules{};
        m_rules.german = m_german;
    }
    // Runs on success and on failure alike, so the derived sets always match the raw lists.
    rebuild();
    return status;
}

// Loads from strings with no overlay path, so a later save fails; the word rules and the
// exceptions file beside a shipped list are not touched.
Status Blocklist::loadText(const QString& shippedText, const QString& exceptionsText) {
    m_shipped.clear();
    m_changes.clear();
    m_exceptions.clear();
    m_overlayPath.clear();
    Status status = parseShipped(shippedText, QStringLiteral("Text"));
    if (status)
        status = parseExceptions(exceptionsText, QStringLiteral("Ausnahmen"));
    if (!status) {
        m_shipped.clear();
        m_exceptions.clear();
    }
    rebuild();
    return status;
}

Status Blocklist::parseExceptions(const QString& text, const QString& fileName) {
    return parseEntries(text, fileName, [&](QStringView entry) {
        // Each line is one whole word, normalised with the default minimum length; stem marks are
        // not stripped here.
        const std::optional<QString> word = normaliseWord(entry.toString(), m_german);
        if (word)
            m_exceptions << *word;
        return word.has_value();
    });
}

void Blocklist::blockAlso(const QSet<QString>& words) {
    // Only contains reads m_extra; rebuild, words and entries ignore it, and no load clears it, so
    // extra words keep adding up.
    m_extra.unite(words);
}

void Blocklist::rebuild() {
    m_words.clear();
    m_lifted.clear();
    QStringList compounds;  // "*STEM*"
    QStringList stems;      // "STEM*", then every stem
    // For a stem entry, blocking moves the stem to the end of its list and lifting removes it;
    // each expanded word leaves one of m_words and m_lifted and enters the other. Later entries
    // therefore win: shipped "HAUS*" followed by the change "-HAUS" lifts only "HAUS", while
    // "HAUSE" and the other forms stay blocked.
    const auto apply = [&](const QString& entry, bool block) {
        const QString stem = stemOf(entry);
        QStringList& kind = isInsideStem(entry) ? compounds : stems;
        if (!stem.isEmpty()) {
            kind.removeAll(stem);
            if (block)
                kind << stem;
        }
        for (const QString& word : expandBlocklistEntry(entry, m_german)) {
            if (block) {
                m_words.insert(word);
                m_lifted.remove(word);
            } else {
                m_words.remove(word);
                m_lifted.insert(word);
            }
        }
    };
    // Shipped entries go first, so every change of the teacher is applied on top of them.
    for (const QString& entry : std::as_const(m_shipped)) apply(entry, true);
    // The teacher's changes in order: a lifted word is also kept from the stems blocked inside
    // words, a word blocked again is not.
    for (const QString& change : std::as_const(m_changes))
        apply(change.sliced(1), change.front() == u'+');
    // What the audit looks for: every stem, each once.
    for (const QString& stem : std::as_const(compounds)) {
        // m_stems ends up with every stem of both kinds, each once; m_compounds, used by contains,
        // keeps only the inside stems.
        if (!stems.contains(stem))
            stems << stem;
    }
    m_compounds = std::move(compounds);
    m_stems = std::move(stems);
    m_carriers.clear();
    for (const QString& stem : std::as_const(m_stems)) {
        QList<QPair<int, int>> carriers;
        for (int i = 0; i < m_exceptions.size(); ++i) {
            const QString& exception = m_exceptions[i];
            // The search restarts one character after each hit, so overlapping occurrences count:
            // stem "ABA" in exception "ABABA" is recorded at offsets 0 and 2.
            for (qsizetype at = exception.indexOf(stem); at >= 0;
                 at = exception.indexOf(stem, at + 1))
                carriers.append({i, int(at)});
        }
        if (!carriers.isEmpty())
            m_carriers.insert(stem, carriers);
    }
}

bool Blocklist::covered(const QString& word, qsizetype at, const QString& stem) const {
    const auto it = m_carriers.constFind(stem);
    if (it == m_carriers.cend())
        return false;
    for (const QPair<int, int>& carrier : *it) {
        const QString& exception = m_exceptions[carrier.first];
        // An occurrence at `at` is covered when an exception holding the stem at offset k appears
        // in the word starting at at − k. With stem "ARS" at offset 1 in exception "BARSCH", word
        // "XBARSCHY" has the stem at 2, so the slice from 1 is "BARSCH" and the occurrence is
        // covered.
        const qsizetype start = at - carrier.second;
        if (start >= 0 && start + exception.size() <= word.size() &&
            QStringView(word).sliced(start, exception.size()) == exception)
            return true;
    }
    return false;
}

bool Blocklist::occursUncovered(const QString& word, const QString& stem) const {
    // A single occurrence not covered by an exception is enough; overlapping occurrences are tried
    // one by one.
    for (qsizetype at = word.indexOf(stem); at >= 0; at = word.indexOf(stem, at + 1)) {
        if (!covered(word, at, stem))
            return true;
    }
    return false;
}

bool Blocklist::contains(const QString& word) const {
    const auto blocked = [this](const QString& w) {
        // m_extra is checked before m_lifted, so lifting a word never unblocks an extra word.
        if (m_words.contains(w) || m_extra.contains(w))
            return true;
        if (m_lifted.contains(w))
            return false;
        for (const QString& stem : m_compounds) {
            if (occursUncovered(w, stem))
                return true;
        }
        return false;
    };
    if (blocked(word))
        return true;
    // The word is tested as given and, if normalising changes it, a second time in normalised
    // form.
    const std::optional<QString> normalised = normaliseWord(word, m_german);
    return normalised && *normalised != word && blocked(*normalised);
}

QStringList Blocklist::uncoveredStems(const QString& word) const {
    QStringList found;
    // Uses every stem, not only inside stems, and ignores lifted words, so it reports each stem
    // found anywhere in the word outside an exception.
    for (const QString& stem : m_stems) {
        if (occursUncovered(word, stem))
            found << stem;
    }
    return found;
}

void Blocklist::change(QChar sign, const QString& entry) {
    // Earlier changes of the same entry are dropped and the list rebuilt first, so the test below
    // compares against the state without them.
    m_changes.removeIf([&](const QString& c) { return QStringView(c).sliced(1) == entry; });
    rebuild();
    const QStringList words = expandBlocklistEntry(entry, m_german);
    const bool block = sign == u'+';
    // A change is kept only if it alters the result: for an inside stem, whether it is in
    // m_compounds; for any entry, whether some expanded word's contains differs from the wanted
    // state. Removing a word that only an earlier "+" change blocked thus just deletes that
    // change, and the overlay holds at most one change per entry.
    const bool changesSomething =
        (isInsideStem(entry) && m_compounds.contains(stemOf(entry)) != block) ||
        std::any_of(words.begin(), words.end(),
                    [&](const QString& w) { return contains(w) != block; });
    if (changesSomething) {
        m_changes << sign + entry;
        rebuild();
    }
}

// Returns false only for an entry that cannot be normalised; true even when the change alters
// nothing and is not recorded.
bool Blocklist::add(const QString& entry) {
    const std::optional<QString> normalised = normaliseBlocklistEntry(entry, m_german);
    if (!normalised)
        return false;
    change(u'+', *normalised);
    return true;
}

bool Blocklist::remove(const QString& entry) {
    const std::optional<QString> normalised = normaliseBlocklistEntry(entry, m_german);
    if (!normalised)
        return false;
    change(u'-', *normalised);
    return true;
}

Status Blocklist::save() const {
    if (m_overlayPath.isEmpty())
        return Status::failure(QStringLiteral("Für diese Sperrliste gibt es keine Datei."));
    // The overlay is rewritten whole: the header, then each change as "+ENTRY" or "-ENTRY" on its
    // own line, in the order made, as UTF-8.
    QByteArray content(kOverlayHeader);
    for (const QString& change : m_changes) content += change.toUtf8() + '\n';
    if (const Status saved = writeFileSafely(m_overlayPath, content); !saved) {
        return Status::failure(
            QStringLiteral("Die Sperrliste „%1“ konnte nicht gespeichert werden: %2")
                .arg(QFileInfo(m_overlayPath).fileName(), saved.error()));
    }
    return Status::success();
}

QList<BlocklistEntry> Blocklist::entries() const {
    QMap<QString, BlocklistEntry::Kind> byEntry;
    for (const QString& entry : m_shipped) byEntry.insert(entry, BlocklistEntry::Kind::Shipped);
    // Later changes of an entry win over earlier ones.
    QHash<QString, QChar> lastChange;
    for (const QString& change : m_changes) lastChange.insert(change.sliced(1), change.front());
    for (auto it = lastChange.cbegin(); it != lastChange.cend(); ++it) {
        if (it.value() == u'-')
            byEntry.insert(it.key(), BlocklistEntry::Kind::Lifted);
        else if (!byEntry.contains(it.key()))
            byEntry.insert(it.key(), BlocklistEntry::Kind::Added);
    }
    QList<BlocklistEntry> result;
    result.reserve(byEntry.size());
    // QMap iterates by key, so the result is sorted by entry text.
    for (auto it = byEntry.cbegin(); it != byEntry.cend(); ++it)
        result.append({it.key(), it.value()});
    return result;
}

QStringList Blocklist::words() const {
    // Lists only the blocked words of m_words, sorted; extra words and words caught by an inside
    // stem do not appear.
    QStringList list(m_words.begin(), m_words.end());
    list.sort();
    return list;
}

}  // namespace data

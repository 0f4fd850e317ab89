/*
 * Edits the dictionary of one language together with its blocklist for the school, and reports
 * each outcome as a German text and title for a dialog. open() must come first: it sets m_sprache,
 * on which german() and dictionaryPath() depend, loads the blocklist into m_blocklist and
 * m_blocklistStatus, and reads the rows into m_rows. Adding a word runs check(), then the
 * blocklist test, then store(), which writes inside a write transaction that asks the file itself
 * once more. Every step that changes the file first calls takeOwnCopy(), so an installed read-only
 * dictionary is replaced by the user's own copy. Blocklist edits, cleaning, import and export work
 * on the file by its path and then read the rows again.
 */
#include "editor/dictionary_editor.h"

#include <QFileInfo>
#include <algorithm>

#include "data/data_files.h"
#include "data/dictionary_file.h"
#include "data/schema.h"
#include "data/word_import.h"

namespace schema = data::schema;

namespace {
// The row set's field that holds the word; it is also the only field fileHolds() can look up in
// the file.
constexpr int kWortFeld = 0;
// Words named in a message at most; more are shortened to "…".
constexpr int kWordsNamed = 12;

QString quoted(const QString& text) {
    return QStringLiteral("„%1“").arg(text);
}

// "A, B, C" or "A, B, … (und 7 weitere)".
QString wordList(const QStringList& words) {
    // With 15 words the first 12 are joined and "(und 3 weitere)" follows; with 12 or fewer every
    // word is named.
    if (words.size() <= kWordsNamed)
        return words.join(QStringLiteral(", "));
    return QStringLiteral("%1, … (und %2 weitere)")
        .arg(words.mid(0, kWordsNamed).join(QStringLiteral(", ")))
        .arg(words.size() - kWordsNamed);
}
}  // namespace

// An empty programFolder falls back to the data folder; programFolder is only used to find the
// shipped blocklist.
DictionaryEditor::DictionaryEditor(data::DataFiles& files, QString programFolder)
    : m_files(files),
      m_programFolder(programFolder.isEmpty() ? files.folder() : std::move(programFolder)) {}

// Only the language schema::kDeutsch counts as German; every other language gets the English
// spelling and letter rules.
bool DictionaryEditor::german() const {
    return m_sprache == QLatin1String(schema::kDeutsch);
}

QString DictionaryEditor::dictionaryPath() const {
    return m_files.pathOf(m_sprache);
}

// The rows are closed before anything else, so a failed reread leaves the editor closed. A
// blocklist that fails to load does not stop the open: its status is kept, and every add, block,
// clean and import then refuses with blocklistRefusal(). The status returned is that of the rows
// only.
data::Status DictionaryEditor::open(const QString& language) {
    m_sprache = language;
    m_rows.close();
    m_blocklist = data::Blocklist(german());
    m_blocklistStatus = m_blocklist.load(data::shippedBlocklistPath(m_programFolder, language),
                                         data::blocklistOverlayPath(m_files.folder(), language));
    // The unique index is a second guard: every add checks the file inside its transaction
    // anyway. So a file that cannot take it now (busy, read-only, not a dictionary) is still
    // opened; what keeps it from opening is reported by the open itself.
    // The installed read-only dictionary is never written; its copy gets the index when made.
    if (QFileInfo::exists(dictionaryPath()) && !m_files.readsInstalled(language)) {
        // The result of ensureUniqueWords is ignored on purpose, as the comment above explains.
        bool unique = false;
        (void)data::ensureUniqueWords(dictionaryPath(), unique);
    }
    return reread();
}

// On failure the rows are closed, so isOpen() is false and every later action reports that no
// dictionary is open.
data::Status DictionaryEditor::reread() {
    data::Status status = m_files.open(m_rows, m_sprache, QLatin1String(schema::kWortQuery));
    if (!status)
        m_rows.close();
    return status;
}

QString DictionaryEditor::convert(const QString& typed) const {
    return data::dictionarySpelling(typed, german());
}

// Nothing moves for empty input, closed rows or an empty dictionary. Otherwise the search starts
// from the first row and looks for the prefix in dictionary spelling, so typed "stra" finds
// "STRASSE" in a German dictionary.
void DictionaryEditor::search(const QString& typed) {
    if (typed.isEmpty() || !isOpen() || m_rows.recordCount() == 0)
        return;
    if (!m_rows.moveFirst())
        return;
    // From the first row of an open row set the search cannot fail: the field exists and a row
    // is current. Without a match the position is past the end, which is the search's answer.
    (void)m_rows.find(kWortFeld, data::Match::Prefix, convert(typed));
}

// Judges typed text without writing anything, in this order: open, not blank, letters only (single
// letters allowed), at most kMaxWordLetters, not yet in the rows. result.word holds the dictionary
// spelling even when refused, so the caller can show it. When no dictionary is open, outcome keeps
// its default.
DictionaryEditor::AddResult DictionaryEditor::check(const QString& typed) {
    AddResult result;
    result.word = convert(typed);
    if (!isOpen()) {
        result.text =
            QStringLiteral("Es ist kein Wörterbuch geöffnet. Das Wort wurde nicht eingetragen.");
        result.title = QStringLiteral("Kein Wörterbuch");
        return result;
    }
    if (typed.trimmed().isEmpty()) {
        result.outcome = AddOutcome::Refused;
        result.text = QStringLiteral("Bitte geben Sie zuerst ein Wort ein.");
        result.title = QStringLiteral("Kein Wort");
        return result;
    }
    // minLetters 1 lets "A" or "I" through; "Bär 1" gives nullopt because of the space and the
    // digit.
    const std::optional<QString> word = data::normaliseWord(typed, german(), 1);
    if (!word) {
        result.outcome = AddOutcome::Refused;
        result.text = german() ? QStringLiteral(
                                     "Ein Wort darf nur die Buchstaben A bis Z sowie Ä, Ö, Ü "
                                     "und ß enthalten (keine Leerzeichen, Ziffern oder "
                                     "Satzzeichen).")
                               : QStringLiteral(
                                     "Ein Wort darf nur die Buchstaben A bis Z enthalten (keine "
                                     "Umlaute, Leerzeichen, Ziffern oder Satzzeichen).");
        result.title = QStringLiteral("Ungültiges Wort");
        return result;
    }
    result.word = *word;
    // The length counts after conversion: a German word of 89 letters with one ß is 90 letters
    // long here and still fits.
    if (result.word.size() > data::kMaxWordLetters) {
        result.outcome = AddOutcome::Refused;
        result.text = QStringLiteral(
                          "Das Wort hat %1 Buchstaben. Ein Wort darf höchstens %2 Buchstaben "
                          "haben, denn so viele Felder hat das Spielbrett.")
                          .arg(result.word.size())
                          .arg(data::kMaxWordLetters);
        result.title = QStringLiteral("Wort zu lang");
        return result;
    }
    // indexOf searches only the rows read; a word stored by another program since then is caught
    // later, inside store()'s transaction.
    if (const int stored = m_rows.indexOf(kWortFeld, result.word); stored >= 0) {
        // The stored word becomes current, so that the grid shows it. The row was just found in
        // the open rows, so the move cannot fail.
        (void)m_rows.moveTo(stored);
        result.outcome = AddOutcome::Duplicate;
        result.text = QStringLiteral("Dieses Wort ist bereits in der Datenbank enthalten");
        result.title = QStringLiteral("Bereits enthaltenes Wort");
        return result;
    }
    result.outcome = AddOutcome::Added;
    return result;
}

// Does nothing unless the installed dictionary is being read. Otherwise it remembers the current
// row number, makes the own copy, gives it the unique index, reads it again and returns to the
// same row number.
data::Status DictionaryEditor::takeOwnCopy() {
    if (!m_files.readsInstalled(m_sprache))
        return data::Status::success();
    const int row = m_rows.currentRow();
    if (data::Status status = m_files.ownCopy(m_sprache); !status)
        return status;
    bool unique = false;
    (void)data::ensureUniqueWords(dictionaryPath(), unique);
    if (data::Status status = reread(); !status)
        return status;
    return row >= 0 ? m_rows.moveTo(row) : data::Status::success();
}

// The write transaction first asks the file, not the rows, whether the word is stored: a word
// another program stored meanwhile sets storedMeanwhile and adds nothing. When the transaction
// fails, the rows show what they showed before it.
DictionaryEditor::AddResult DictionaryEditor::store(AddResult result) {
    bool storedMeanwhile = false;
    data::Status status = takeOwnCopy();
    if (status)
        status = m_rows.writeTransaction([&] {
            bool stored = false;
            if (data::Status s = m_rows.fileHolds(kWortFeld, result.word, stored); !s)
                return s;
            if (stored) {
                storedMeanwhile = true;
                return data::Status::success();
            }
            // An empty row set has no last row to move to, so the move happens only when rows
            // exist.
            if (m_rows.recordCount() > 0) {
                if (data::Status s = m_rows.moveLast(); !s)
                    return s;
            }
            return m_rows.addNew({result.word});
        });
    if (!status) {
        result.outcome = AddOutcome::Failed;
        result.text = status.error();
        result.title = QStringLiteral("Fehler beim Speichern");
        return result;
    }
    // A failed reread is ignored here: the outcome is Duplicate either way, because the file holds
    // the word.
    if (storedMeanwhile) {
        // Another program stored it since the rows were read: read them again, so that the
        // grid shows it, current.
        if (reread()) {
            if (const int row = m_rows.indexOf(kWortFeld, result.word); row >= 0)
                (void)m_rows.moveTo(row);
        }
        result.outcome = AddOutcome::Duplicate;
        result.text = QStringLiteral("Dieses Wort ist bereits in der Datenbank enthalten");
        result.title = QStringLiteral("Bereits enthaltenes Wort");
        return result;
    }
    result.outcome = AddOutcome::Added;
    result.text = QStringLiteral("Das Wort wurde hinzugefügt");
    result.title = QStringLiteral("Wort hinzugefügt");
    return result;
}

// Leaves result.word as check() set it and only replaces outcome, text and title.
DictionaryEditor::AddResult DictionaryEditor::blocklistUnread(AddResult result) const {
    // Without the list no word can be judged: a blocked word would go in without the question.
    const Report refusal = blocklistRefusal();
    result.outcome = AddOutcome::Refused;
    result.text = refusal.text + QStringLiteral("\n\nDas Wort wurde nicht eingetragen.");
    result.title = refusal.title;
    return result;
}

// A blocked word is not stored; the Blocked outcome carries the question, and a yes from the user
// leads to addDespiteBlocklist() with the same text.
DictionaryEditor::AddResult DictionaryEditor::add(const QString& typed) {
    AddResult result = check(typed);
    if (result.outcome != AddOutcome::Added)
        return result;
    if (!m_blocklistStatus)
        return blocklistUnread(result);
    if (m_blocklist.contains(result.word)) {
        result.outcome = AddOutcome::Blocked;
        result.text = QStringLiteral(
                          "Das Wort %1 steht auf der Sperrliste für die Schule.\n\nWollen Sie es "
                          "trotzdem eintragen? Es wird dann auf der Sperrliste freigegeben, damit "
                          "eine spätere Bereinigung es nicht wieder entfernt.")
                          .arg(quoted(result.word));
        result.title = QStringLiteral("Gesperrtes Wort");
        return result;
    }
    return store(result);
}

// The entry is removed from the blocklist and saved before the word is stored. When saving fails,
// the list is reloaded from its files, so memory and files agree again, and nothing is stored.
DictionaryEditor::AddResult DictionaryEditor::addDespiteBlocklist(const QString& typed) {
    AddResult result = check(typed);
    if (result.outcome != AddOutcome::Added)
        return result;
    if (!m_blocklistStatus)
        return blocklistUnread(result);
    if (m_blocklist.contains(result.word)) {
        m_blocklist.remove(result.word);
        if (const data::Status saved = m_blocklist.save(); !saved) {
            // The list stays as the files say.
            m_blocklistStatus =
                m_blocklist.load(data::shippedBlocklistPath(m_programFolder, m_sprache),
                                 data::blocklistOverlayPath(m_files.folder(), m_sprache));
            result.outcome = AddOutcome::Failed;
            result.text = saved.error() + QStringLiteral("\n\nDas Wort wurde nicht eingetragen.");
            result.title = QStringLiteral("Sperrliste");
            return result;
        }
    }
    return store(result);
}

bool DictionaryEditor::hasCurrent() const {
    // A row set positioned past its end, as after a search without a match, has no current word.
    return m_rows.isOpen() && m_rows.absolutePosition() != data::kPastEnd;
}

QString DictionaryEditor::currentWord() const {
    return hasCurrent() ? m_rows.value(0).toString() : QString();
}

// With no current word this succeeds without changing anything. update() writes the deletion to
// the file, and moveNext() then moves on from the deleted row.
data::Status DictionaryEditor::deleteCurrent() {
    if (!hasCurrent())
        return data::Status::success();
    if (data::Status status = takeOwnCopy(); !status)
        return status;
    if (data::Status status = m_rows.deleteCurrent(); !status)
        return status;
    if (data::Status status = m_rows.update(); !status)
        return status;
    return m_rows.moveNext();
}

DictionaryEditor::Report DictionaryEditor::blocklistRefusal() const {
    Report report;
    report.text = QStringLiteral("Die Sperrliste konnte nicht gelesen werden.\n\n%1")
                      .arg(m_blocklistStatus.error());
    report.title = QStringLiteral("Sperrliste");
    return report;
}

// Expands the normalised entry (a word, a stem ending in *, or a stem between two *) into the
// words it covers and counts how many of them m_blocklist already holds. block() and lift() use
// that count to find out whether anything changes.
std::optional<DictionaryEditor::BlocklistEntry> DictionaryEditor::blocklistEntry(
    const QString& entry, Report& report) const {
    if (!m_blocklistStatus) {
        report = blocklistRefusal();
        return std::nullopt;
    }
    report.title = QStringLiteral("Sperrliste");
    std::optional<QString> normalised = data::normaliseBlocklistEntry(entry, german());
    if (!normalised) {
        report.text = QStringLiteral(
            "Bitte geben Sie ein Wort ein (nur Buchstaben), oder einen Wortstamm mit * am Ende "
            "für alle Formen des Wortes, oder einen Wortstamm zwischen zwei * (mindestens drei "
            "Buchstaben) für alle Wörter, die ihn enthalten.");
        return std::nullopt;
    }
    BlocklistEntry typed{*normalised, data::expandBlocklistEntry(*normalised, german())};
    typed.blocked = std::count_if(typed.words.begin(), typed.words.end(),
                                  [&](const QString& w) { return m_blocklist.contains(w); });
    return typed;
}

// The caller has already set report.title; only the text is set here. After a failed save the list
// is reloaded, so an entry added or removed in memory does not stay there.
bool DictionaryEditor::saveBlocklist(Report& report) {
    const data::Status saved = m_blocklist.save();
    if (saved)
        return true;
    // The list in memory goes back to what the files hold.
    m_blocklistStatus = m_blocklist.load(data::shippedBlocklistPath(m_programFolder, m_sprache),
                                         data::blocklistOverlayPath(m_files.folder(), m_sprache));
    report.text = saved.error();
    return false;
}

DictionaryEditor::Report DictionaryEditor::block(const QString& entry) {
    Report report;
    const std::optional<BlocklistEntry> typed = blocklistEntry(entry, report);
    if (!typed)
        return report;
    const QString& normalised = typed->normalised;
    const QStringList& words = typed->words;
    // When every word the entry covers is blocked already, nothing is added or saved.
    if (typed->blocked == words.size()) {
        report.ok = true;
        report.text = QStringLiteral("%1 steht schon auf der Sperrliste.").arg(quoted(normalised));
        return report;
    }
    m_blocklist.add(normalised);
    if (!saveBlocklist(report))
        return report;
    report.ok = true;
    report.text = QStringLiteral("%1 steht jetzt auf der Sperrliste.").arg(quoted(normalised));
    // With no dictionary open only the list changes; the dictionary's words then stay until the
    // next cleaning.
    if (!isOpen())
        return report;
    QStringList removed;
    // The words of the entry are removed from the file by its path; the rows are read again only
    // when something was removed.
    if (const data::Status status = data::removeWords(dictionaryPath(), words, removed); !status) {
        report.text += QStringLiteral(
                           "\n\nDas Wörterbuch konnte nicht geändert werden; seine Wörter bleiben "
                           "bis zur nächsten Bereinigung darin.\n\n%1")
                           .arg(status.error());
        return report;
    }
    if (!removed.isEmpty()) {
        report.text +=
            QStringLiteral("\n\nAus dem Wörterbuch entfernt: %1.").arg(wordList(removed));
        (void)reread();
    }
    return report;
}

// Lifting an entry only changes the list; words removed from the dictionary earlier do not come
// back.
DictionaryEditor::Report DictionaryEditor::lift(const QString& entry) {
    Report report;
    const std::optional<BlocklistEntry> typed = blocklistEntry(entry, report);
    if (!typed)
        return report;
    const QString& normalised = typed->normalised;
    if (typed->blocked == 0) {
        report.ok = true;
        report.text = QStringLiteral("%1 steht nicht auf der Sperrliste.").arg(quoted(normalised));
        return report;
    }
    m_blocklist.remove(normalised);
    if (!saveBlocklist(report))
        return report;
    report.ok = true;
    report.text = QStringLiteral(
                      "%1 ist freigegeben: ein Import lässt es nicht mehr aus, und eine "
                      "Bereinigung entfernt es nicht mehr.")
                      .arg(quoted(normalised));
    return report;
}

// The blocklist is checked before the open dictionary, so an unread list is reported even when no
// dictionary is open.
bool DictionaryEditor::mayClean(Report& report) const {
    if (!m_blocklistStatus) {
        report = blocklistRefusal();
        return false;
    }
    report.title = QStringLiteral("Wörterbuch bereinigen");
    if (!isOpen()) {
        report.text = QStringLiteral("Es ist kein Wörterbuch geöffnet.");
        return false;
    }
    return true;
}

// A dry run (apply false): rowsRemoved counts blocked words as well as extra copies of duplicate
// words, and needed tells the caller to ask and then call clean().
DictionaryEditor::Report DictionaryEditor::cleanPreview(bool& needed) {
    needed = false;
    Report report;
    if (!mayClean(report))
        return report;
    data::CleanResult found;
    if (const data::Status status =
            data::cleanDictionary(dictionaryPath(), m_blocklist, false, found);
        !status) {
        report.text = status.error();
        return report;
    }
    report.ok = true;
    if (found.rowsRemoved == 0) {
        report.text = QStringLiteral(
            "Das Wörterbuch enthält keine Wörter der Sperrliste und kein Wort doppelt.");
        return report;
    }
    needed = true;
    QStringList parts;
    if (!found.removed.isEmpty()) {
        parts << QStringLiteral("Wörter der Sperrliste (%1): %2")
                     .arg(found.removed.size())
                     .arg(wordList(found.removed));
    }
    if (!found.duplicates.isEmpty()) {
        parts << QStringLiteral("Doppelt gespeicherte Wörter (%1), von denen je eines bleibt: %2")
                     .arg(found.duplicates.size())
                     .arg(wordList(found.duplicates));
    }
    report.text = QStringLiteral("Das Wörterbuch enthält\n\n%1\n\nJetzt entfernen?")
                      .arg(parts.join(QStringLiteral("\n\n")));
    return report;
}

// takeOwnCopy() runs first, so cleaning never writes to the installed file. The result of the
// reread is ignored because the file is already cleaned.
DictionaryEditor::Report DictionaryEditor::clean() {
    Report report;
    if (!mayClean(report))
        return report;
    data::CleanResult cleaned;
    data::Status status = takeOwnCopy();
    if (status)
        status = data::cleanDictionary(dictionaryPath(), m_blocklist, true, cleaned);
    if (!status) {
        report.text =
            QStringLiteral("Das Wörterbuch wurde nicht bereinigt; es ist unverändert.\n\n%1")
                .arg(status.error());
        return report;
    }
    (void)reread();
    report.ok = true;
    report.text =
        QStringLiteral("Aus dem Wörterbuch wurden %1 Einträge entfernt.").arg(cleaned.rowsRemoved);
    return report;
}

// Imports a single list with the editor's blocklist; import rules come from the blocklist, because
// options.rules stays null. An open dictionary and a readable blocklist are required first,
// because without the list blocked words would go in.
DictionaryEditor::Report DictionaryEditor::importList(const QString& file) {
    Report report;
    report.title = QStringLiteral("Wortliste importieren");
    if (!isOpen()) {
        report.text = QStringLiteral("Es ist kein Wörterbuch geöffnet.");
        return report;
    }
    if (!m_blocklistStatus) {
        report.text = QStringLiteral(
                          "Die Sperrliste konnte nicht gelesen werden; ohne sie wird nichts "
                          "importiert.\n\n%1")
                          .arg(m_blocklistStatus.error());
        return report;
    }
    data::ImportOptions options;
    options.german = german();
    options.blocklist = &m_blocklist;
    data::ImportCounts counts;
    data::Status status = takeOwnCopy();
    if (status)
        status = data::importWords(dictionaryPath(), {file}, options, counts);
    if (!status) {
        report.text = QStringLiteral(
                          "Die Wortliste wurde nicht importiert; das Wörterbuch ist "
                          "unverändert.\n\n%1")
                          .arg(status.error());
        return report;
    }
    (void)reread();
    report.ok = true;
    // The import fills counts.files with the lists it read; when it is empty, the text shows an
    // empty encoding name.
    const QString encoding =
        counts.files.isEmpty() ? QString() : data::encodingName(counts.files.first().encoding);
    // QString::arg replaces the lowest-numbered placeholder first, so the chained calls fill %1 to
    // %12 in order: the file name and encoding give %1 and %2, added gives %3, and names, the last
    // call, gives %12, even though %12 stands higher up in the text.
    report.text = QStringLiteral(
                      "Wortliste %1 (gelesen als %2)\n\n"
                      "Hinzugefügt: %3\n"
                      "Schon vorhanden: %4\n"
                      "Ausgelassen: %5\n"
                      "    gesperrt: %6\n"
                      "    Abkürzung: %7\n"
                      "    Name oder Marke: %12\n"
                      "    zu lang für das Brett: %8\n"
                      "    nicht nur Buchstaben: %9\n"
                      "    leere Zeile: %10\n"
                      "    doppelt in der Liste: %11")
                      .arg(quoted(QFileInfo(file).fileName()), encoding)
                      .arg(counts.added)
                      .arg(counts.alreadyPresent)
                      .arg(counts.leftOut())
                      .arg(counts.blocked)
                      .arg(counts.abbreviations)
                      .arg(counts.tooLong)
                      .arg(counts.notLetters)
                      .arg(counts.emptyLines)
                      .arg(counts.duplicates)
                      .arg(counts.names);
    return report;
}

// Reads the dictionary file by its path, not the rows, and count is the number of words
// exportWords wrote.
DictionaryEditor::Report DictionaryEditor::exportTo(const QString& file) {
    Report report;
    report.title = QStringLiteral("Wörterbuch exportieren");
    if (!isOpen()) {
        report.text = QStringLiteral("Es ist kein Wörterbuch geöffnet.");
        return report;
    }
    qint64 count = 0;
    if (const data::Status status = data::exportWords(dictionaryPath(), file, count); !status) {
        report.text =
            QStringLiteral("Das Wörterbuch wurde nicht exportiert.\n\n%1").arg(status.error());
        return report;
    }
    report.ok = true;
    report.text = QStringLiteral(
                      "%1 Wörter wurden in die Datei %2 geschrieben (UTF-8, ein Wort "
                      "je Zeile).")
                      .arg(count)
                      .arg(quoted(QFileInfo(file).fileName()));
    return report;
}

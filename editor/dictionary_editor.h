#pragma once

#include <QString>
#include <optional>

#include "data/blocklist.h"
#include "data/rowset.h"
#include "data/status.h"

namespace data {
class DataFiles;
}

// What the dictionary editor does with its row set, without the screen: open a language,
// search by prefix, add a word, delete the current word; keep the school blocklist of the
// language (the teacher's changes go into the overlay file beside the dictionary); clean the
// dictionary, import a word list, export the words. Every change is stored in the file at once
// (the row set's contract), and every change of the file is one transaction: a kill during it
// leaves the file as before or as after.
class DictionaryEditor {
  public:
    // files: the data folder's databases, beside which the teacher's blocklist changes are
    // kept. programFolder: where the shipped lists are
    // ("<programFolder>/blocklist/<language>.txt"); empty: the data folder.
    explicit DictionaryEditor(data::DataFiles& files, QString programFolder = {});

    // Opens the dictionary of language ("deutsch" or "english") in word order; the first word is
    // current. On failure the editor has no open rows and the message says why. Also gives the
    // file its unique index on the words where it can take one (see data::ensureUniqueWords) and
    // loads the language's blocklist (see blocklistStatus()).
    data::Status open(const QString& language);
    const QString& db_sprache() const { return m_sprache; }
    data::RowSet& rows() { return m_rows; }
    bool isOpen() const { return m_rows.isOpen(); }

    // Incremental search: the first word in the current order that begins with typed (converted
    // as words are stored) becomes current; without one the position is past the end. An empty
    // text does nothing.
    void search(const QString& typed);

    enum class AddOutcome {
        Added,      // stored, appended at the end of the open rows and current
        Duplicate,  // already stored; that word is current, nothing written
        Blocked,    // on the blocklist; nothing written, text asks whether to add it anyway
        Refused,    // empty, not only letters, or longer than the board; nothing written
        Failed,     // no dictionary open, or the file could not be written
    };
    struct AddResult {
        AddOutcome outcome = AddOutcome::Failed;
        QString word;   // the converted word, as it is (or would be) stored
        QString text;   // message text to show
        QString title;  // message title; empty: the application's title
    };
    // Converts typed as the importer does (upper case; umlauts and sharp s spelled out) and adds
    // it unless it is empty, holds other characters than A-Z, is longer than the board has cells
    // (kMaxWordLetters), is already stored, or is on the blocklist; while the blocklist could not
    // be read (blocklistStatus()) no word is added (Refused, the text says why). Words of one
    // letter are taken. Whether the word is stored is decided inside the write's transaction on the
    // file itself, so a word another editor added meanwhile is not stored twice.
    AddResult add(const QString& typed);
    // As add(), but a word on the blocklist is added as well: it is first lifted on the
    // blocklist (the teacher's choice is saved in the overlay), so that a later clean keeps it.
    AddResult addDespiteBlocklist(const QString& typed);

    // True when there is a current row to delete.
    bool hasCurrent() const;
    // The word of the current row; empty without one.
    QString currentWord() const;
    // Deletes the current word; the word after it becomes current (past the end after the last
    // word). Without a current row nothing happens and success is returned.
    data::Status deleteCurrent();

    // Converted form of typed, as it is stored: see add().
    QString convert(const QString& typed) const;

    // What an action of the blocklist, the clean, the import or the export did, to show.
    struct Report {
        bool ok = false;  // done; false: refused or failed, and nothing was changed
        QString text;
        QString title;
    };

    // The blocklist of the open language with the teacher's changes, and whether it could be
    // read: without it nothing is blocked, and the actions that need it refuse.
    const data::Blocklist& blocklist() const { return m_blocklist; }
    const data::Status& blocklistStatus() const { return m_blocklistStatus; }
    // Blocks a word or a stem ("wort*"), saves the change in the overlay, and deletes the words it
    // blocks from the dictionary (one transaction).
    Report block(const QString& entry);
    // Lifts a word or a stem on the blocklist and saves the change; the dictionary is not
    // changed.
    Report lift(const QString& entry);

    // What the clean would remove: the question to ask, and whether there is anything to do.
    Report cleanPreview(bool& needed);
    // Deletes the blocked words and the second copies of words stored twice, in one
    // transaction, and gives the file its unique index.
    Report clean();

    // Imports the word list file into the open dictionary by the rules of the command-line
    // import (any encoding a teacher's computer writes; the blocklist applied), in one
    // transaction; the text is the import's summary.
    Report importList(const QString& file);
    // Writes every word of the open dictionary to file, UTF-8, one word a line, in word order.
    Report exportTo(const QString& file);

  private:
    bool german() const;
    QString dictionaryPath() const;
    // Reads the open rows again from the file, in word order; the first word is current.
    data::Status reread();
    // Before the first change of an installed read-only dictionary: the data folder gets a copy
    // of its own, and the rows are read from it, with the same row current.
    data::Status takeOwnCopy();
    // The checks of add() up to the blocklist; Added means the word may be stored.
    AddResult check(const QString& typed);
    // Stores the checked word inside one write transaction.
    AddResult store(AddResult checked);
    Report blocklistRefusal() const;
    // checked refused because the blocklist could not be read.
    AddResult blocklistUnread(AddResult checked) const;
    // An entry of the blocklist the teacher typed, normalised, the words it stands for, and how
    // many of those the list holds already.
    struct BlocklistEntry {
        QString normalised;
        QStringList words;
        qsizetype blocked = 0;
    };
    // The entry to block or lift; nothing (and the reason in report) when the blocklist could not
    // be read or the entry is no word or word stem.
    std::optional<BlocklistEntry> blocklistEntry(const QString& entry, Report& report) const;
    // Whether a clean may look at the dictionary: the blocklist read and a dictionary open; when
    // not, report tells why.
    bool mayClean(Report& report) const;
    // Saves the blocklist; when that fails, the list goes back to what its files hold and report
    // tells why.
    bool saveBlocklist(Report& report);

    data::DataFiles& m_files;
    QString m_programFolder;
    data::RowSet m_rows;
    QString m_sprache;
    data::Blocklist m_blocklist;
    data::Status m_blocklistStatus = data::Status::success();
};

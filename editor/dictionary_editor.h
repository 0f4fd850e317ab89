#pragma once

#include <QString>

#include "data/rowset.h"
#include "data/status.h"

namespace data {
class DataFiles;
}

// What the dictionary editor does with its row set, without the screen: open a language,
// search by prefix, add a word, delete the current word. Every change is stored in the file at
// once (the row set's contract).
class DictionaryEditor {
  public:
    explicit DictionaryEditor(data::DataFiles& files);

    // Opens the dictionary of language ("deutsch" or "english") in word order; the first word is
    // current. On failure the editor has no open rows and the message says why.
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
        Refused,    // empty or not only letters; nothing written
        Failed,     // no dictionary open, or the file could not be written
    };
    struct AddResult {
        AddOutcome outcome = AddOutcome::Failed;
        QString word;   // the converted word, as it is (or would be) stored
        QString text;   // message text to show
        QString title;  // message title; empty: the application's title
    };
    // Converts typed as the importer does (upper case; umlauts and sharp s spelled out) and adds
    // it unless it is empty, holds other characters than A-Z, or is already stored.
    AddResult add(const QString& typed);

    // True when there is a current row to delete.
    bool hasCurrent() const;
    // Deletes the current word; the word after it becomes current (past the end after the last
    // word). Without a current row nothing happens and success is returned.
    data::Status deleteCurrent();

    // Converted form of typed, as it is stored: see add().
    QString convert(const QString& typed) const;

  private:
    data::DataFiles& m_files;
    data::RowSet m_rows;
    QString m_sprache;
};

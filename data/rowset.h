#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "data/status.h"

namespace data {

enum class Match { Exact, Prefix };

// Position reported when the current row is past the end (or there are no rows).
inline constexpr int kPastEnd = -3;

class DataFiles;
struct Snapshot;

// The texts of one field of every row of a row set, in the row set's current order, for bulk
// reads (such as indexing every word) without a call per row. An empty field reads as an empty
// text, as with RowSet::textAt. Valid until the next change of the row set it came from.
class TextColumn {
  public:
    int size() const { return m_count; }
    // The text of row row (0-based), 0 <= row < size().
    std::string_view operator[](int row) const {
        const std::uint32_t stored = m_order ? m_order[row] : std::uint32_t(row);
        const std::size_t cell =
            std::size_t(stored) * std::size_t(m_fieldCount) + std::size_t(m_field);
        return std::string_view(m_text + m_starts[cell], m_starts[cell + 1] - m_starts[cell]);
    }

  private:
    friend class RowSet;
    const char* m_text = nullptr;
    const std::uint32_t* m_starts = nullptr;
    const std::uint32_t* m_order = nullptr;  // storage row of each ordinal; none: the same
    int m_fieldCount = 1;
    int m_field = 0;
    int m_count = 0;
};

// The rows of one query on one database file, held on the client side in query order, with a
// current row. Every change (setField, addNew, deleteCurrent) is written to the file at once,
// each in its own transaction, and identified in the file by its rowid.
// Searches are structured (field, kind, value): no query or filter text is ever built from a
// searched value, so any text, quotes included, is searched and stored as it is.
// Operations that need a current row fail with a German message instead of crashing.
//
// Values: text fields (Woerter, Name) are QString; Punkte is int; Datum is a QDate and Zeit a
// QTime. In the file Datum is stored as 'YYYY-MM-DD' text and Zeit as 'HH:MM:SS' text; a value
// that does not parse is handed out as the stored text. An empty field is a null QVariant.
// Writing accepts the same types (or text that converts: "120" for Punkte, "2024-05-01" for
// Datum); anything else is refused before the file is touched.
//
// Rows opened from an unchanged file are shared with other opens (see DataFiles); a row set
// that changes its rows takes its own copy first, so others never see the change.
class RowSet {
  public:
    RowSet();
    ~RowSet();
    RowSet(RowSet&&) noexcept;
    RowSet& operator=(RowSet&&) noexcept;
    RowSet(const RowSet&) = delete;
    RowSet& operator=(const RowSet&) = delete;

    bool isOpen() const;
    QString baseName() const;  // "deutsch", "english", "highscore"
    int fieldCount() const;
    QString fieldName(int n) const;

    int recordCount() const;
    // 1-based ordinal of the current row in the current order; kPastEnd past the end.
    int absolutePosition() const;
    bool atEnd() const { return absolutePosition() == kPastEnd; }

    Status moveFirst();  // fails when there are no rows
    Status moveLast();   // fails when there are no rows
    Status moveNext();   // after the last row the position is past the end; fails if already there
    // Right after deleteCurrent() there is no current row: absolutePosition() reads kPastEnd
    // and reading fields fails until the next move; moveNext() then lands on the row that
    // followed the deleted one.
    // Makes the first row at or after the current row whose field n matches value current
    // (Exact: equal; Prefix: begins with value; both by character code). Without a match the
    // position is past the end. Fails when the position is already past the end.
    Status find(int n, Match kind, const QString& value);

    // Whether a row holds exactly value in field n (by character code, as an Exact find from
    // the first row), and the 0-based ordinal of the first such row in the current order (-1
    // when there is none). Neither moves the current row nor calls the listener; a row set that
    // is not open, or a bad n, holds nothing.
    bool contains(int n, const QString& value) const { return indexOf(n, value) >= 0; }
    int indexOf(int n, const QString& value) const;

    // The value of field n of the current row; fails without a current row or a bad n.
    Status field(int n, QVariant& out) const;
    // Convenience: the value, or a null QVariant without a current row.
    QVariant value(int n) const;
    // Fast read for bulk loads: text field n of the row at ordinal row (0-based, current order),
    // as UTF-8. Valid until the next change of this row set. Empty for a bad row or field.
    std::string_view textAt(int row, int n) const;
    // Every row's text of field n at once (see TextColumn); no rows for a bad n.
    TextColumn textColumn(int n) const;
    // The value of field n of the row at ordinal row (0-based), for views; null when out of
    // range. Does not move the current row.
    QVariant valueAt(int row, int n) const;
    // 0-based ordinal of the current row, or -1 past the end.
    int currentRow() const;
    // Makes the row at ordinal row (0-based) current, as selecting it in a grid does.
    Status moveTo(int row);

    // Replaces field n of the current row, in the rows and in the file.
    Status setField(int n, const QVariant& value);
    // Appends a row holding values (by field position) at the end of the open rows, stores it
    // in the file and makes it current.
    Status addNew(const QVariantList& values);
    // Removes the current row from the rows and the file. A following moveNext() makes the row
    // after the deleted one current.
    Status deleteCurrent();
    // Kept for the calling sequence delete + update; changes are already stored.
    Status update();
    // Runs work as one write transaction on the row set's file: the file's write lock is taken
    // first (BEGIN IMMEDIATE; a writer in another program is waited for a moment, then the
    // failure says the file is in use), and every change work makes through this row set's
    // operations is committed together when work succeeds, or undone together when work or the
    // commit fails - then the open rows show again what they showed before, and the file is as
    // it was. A kill during it leaves the file as before or as after. work must not reopen the
    // rows or start another transaction.
    Status writeTransaction(const std::function<Status()>& work);
    // Whether the file itself (not the open rows) holds value in field n right now, for a
    // check inside writeTransaction. Only the dictionary's word field can be asked.
    Status fileHolds(int n, const QString& value, bool& stored) const;

    // Reorders the open rows by field n as numbers, highest first; ties keep their order.
    // The first row becomes current.
    Status sortDescending(int n);

    // Equal ids mean the very same unchanged rows (opens of an unchanged file share them).
    std::uint64_t snapshotId() const;
    // Bytes of memory held for the rows (shared rows are counted in full).
    std::size_t bytesHeld() const;
    // Closes the row set: no rows, not open.
    void close();

    // Called after every change of the rows or of the current row (for bound views).
    void setListener(std::function<void()> listener);

    struct Impl;  // defined inside the data layer

  private:
    friend class DataFiles;
    std::unique_ptr<Impl> d;
};

}  // namespace data

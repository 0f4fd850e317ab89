#pragma once

// Inner workings of RowSet shared by its parts and DataFiles. Not for use outside data/.

#include <sqlite3.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "data/query_defs.h"
#include "data/rowset.h"
#include "data/storage.h"

namespace data::detail {

// The open connection to one file, shared by the cache and every row set on it.
struct Connection {
    sqlite3* db = nullptr;
    QString path;
    QString fileName;  // "deutsch.mdb", for messages
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t localChanges = 0;  // changes made through this connection
    ~Connection() { sqlite3_close_v2(db); }
};

// Runs work between BEGIN IMMEDIATE and COMMIT on conn; rolls back when work or the commit
// fails. The failure of the BEGIN (another writer holds the lock) comes back as it is.
Status inWriteTransaction(Connection& conn, const std::function<Status()>& work);

}  // namespace data::detail

namespace data {

struct RowSet::Impl {
    std::shared_ptr<detail::Connection> conn;
    const detail::QueryDef* def = nullptr;
    QString baseName;
    std::shared_ptr<detail::Storage> store;
    std::vector<std::uint32_t> order;  // used when !identity
    bool identity = true;              // ordinal i is storage row i
    int count = 0;
    int pos = 0;             // 0-based ordinal of the current row; count = past the end
    bool onDeleted = false;  // the current row was just deleted; pos is the row after it
    std::uint32_t sortedMask = 0;
    std::uint64_t snapshotId = 0;
    std::function<void()> listener;
    // Rowids looked up for rows read without one, by storage row.
    std::unordered_map<std::uint32_t, std::int64_t> foundRowids;

    bool isOpen() const { return store != nullptr; }
    std::uint32_t storageRow(int ordinal) const {
        return identity ? std::uint32_t(ordinal) : order[std::size_t(ordinal)];
    }

    // The one way listeners (bound views) learn that the rows or the current row changed.
    void notify() const {
        if (listener)
            listener();
    }

    // Guards shared by the operations, each failing with the message a screen shows:
    // the row set is open;
    Status requireOpen() const;
    // it is open and has a field n;
    Status requireField(int n) const;
    // it is open and has a current row (not past the end, not just deleted).
    Status requireCurrentRow() const;
    // The failure for an operation that starts from a position past the end.
    Status pastEndFailure() const;
};

}  // namespace data

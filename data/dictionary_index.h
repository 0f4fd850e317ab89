#pragma once

// The index that keeps every word of a dictionary file stored once. Not for use outside data/.

#include <sqlite3.h>

namespace data::detail {

// Whether the table wort has a unique index on Woerter alone (compared by bytes).
int hasUniqueWordIndex(sqlite3* db, bool& has);

// Inside a write transaction on db: gives the table wort a unique index on Woerter unless it has
// one. A table that holds a word twice cannot take it: it gets a plain index instead (the word
// order is read through it). unique says whether the table has the unique index now.
int makeWordsUniqueInTransaction(sqlite3* db, bool& unique);

// The same in a write transaction of its own; nothing is written when the index is there.
int makeWordsUnique(sqlite3* db, bool& unique);

}  // namespace data::detail

#pragma once

#include <QString>
#include <QStringList>

#include "data/blocklist.h"
#include "data/status.h"

// Work on a dictionary file as a whole, each through a connection of its own: keeping every word
// stored once, the clean, and the export.
namespace data {

// Gives the dictionary file path a unique index on its words, so that no program can store a
// word twice, unless it has one. A file that already holds a word twice cannot take the index:
// it keeps (or gets) a plain one, keeps working as before, and unique reads false until the clean
// merges the copies. Never creates the file or its table.
Status ensureUniqueWords(const QString& path, bool& unique);

struct CleanResult {
    QStringList removed;     // the blocked words, each once, in word order
    QStringList duplicates;  // the words stored more than once (one copy stays), in word order
    qint64 rowsRemoved = 0;  // rows deleted (or, in a dry run, to delete)
};

// The clean of the dictionary file path, in one transaction: deletes every word on the
// blocklist and every second or later copy of a word, then gives the file its unique index (see
// ensureUniqueWords). With apply false nothing is changed and result says what would go. A kill
// during it leaves the file as before or as after. A missing file is an error and is not
// created.
Status cleanDictionary(const QString& path, const Blocklist& blocklist, bool apply,
                       CleanResult& result);

// Deletes the words words (in the dictionary's form) from the dictionary file path in one
// transaction, every copy of each; removed lists those that were there, in word order.
Status removeWords(const QString& path, const QStringList& words, QStringList& removed);

// Writes every word of the dictionary file path to the text file target, UTF-8, one word a line
// (LF), in word order. target is replaced only once it is complete; on failure it is left as it
// was. count is the number of words written.
Status exportWords(const QString& path, const QString& target, qint64& count);

}  // namespace data

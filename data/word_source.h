#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string_view>

#include "data/status.h"

namespace data {

// What tells one state of a dictionary file from any other without reading its rows: the file's
// identity, size and modification time, and SQLite's change counter from the file's header, which
// every committed change increments. Two equal versions of the same path hold the same words.
//
// A database in write-ahead-log mode keeps changes outside the file and does not count them in
// its header: its version is never known (known is false), and an unknown version equals none.
struct DictionaryVersion {
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t mtimeNs = 0;
    std::uint32_t changeCounter = 0;
    bool known = false;

    bool operator==(const DictionaryVersion& other) const {
        return known && other.known && inode == other.inode && size == other.size &&
               mtimeNs == other.mtimeNs && changeCounter == other.changeCounter;
    }
};

// The full path of the dictionary "<baseName>.mdb" in folder; empty when baseName is not a plain
// name (letters, digits, '_' and '-' only).
QString dictionaryPath(const QString& folder, const QString& baseName);

// The version of the dictionary file at path as it stands now (one stat and one read of its
// first 100 bytes; no SQLite call). Fails with the German message a screen shows when the file
// is missing, is no regular file, or does not begin as an SQLite database does.
Status dictionaryVersion(const QString& path, DictionaryVersion& version);

// A checksum of every byte of the file at path (read in small pieces, not mapped), for telling
// whether a file holds exactly what it held before, wherever it lies and whatever its times say.
// Fails like dictionaryVersion() for a file that cannot be read.
Status dictionaryContentHash(const QString& path, std::uint64_t& hash);

// Hands every word of the dictionary at path (field Woerter of table wort, in byte order; an
// empty field as an empty word) to sink, one at a time, without keeping the rows; sink returns
// false to stop early. version gets the file's version as read: the words and the version belong
// to one state of the file, read under SQLite's shared lock, so no change can come between them;
// so does contentHash (see dictionaryContentHash()) when asked for.
//
// The file is read through a connection of its own, opened and closed here, so this may run on
// any thread. Fails with a German message for a missing file, a file that is not a database, a
// missing table or field, or a read error; the file is never created or changed.
Status readDictionaryWords(const QString& path,
                           const std::function<bool(std::string_view word)>& sink,
                           DictionaryVersion& version, std::uint64_t* contentHash = nullptr);

}  // namespace data

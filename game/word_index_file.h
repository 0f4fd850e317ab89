#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "game/word_trie.h"

// The solver index of a dictionary kept in a file beside it ("deutsch.mdb.index"), so that a run
// of the game reads 1 MB instead of reading every row of the dictionary and building the index.
//
// The file names the dictionary content it was built from (its size and a checksum of all its
// bytes, see data::dictionaryContentHash()): it serves only while the dictionary holds exactly
// those bytes, so any change to the dictionary (a word added or deleted in the editor, a clean, an
// import, another file copied in its place) makes it stale, whatever the file's times say. It is
// written atomically (a new file renamed over the old one), so a reader never sees half of it,
// and two copies of the game on one folder at worst write it in turn. A file of another format,
// cut short or damaged in any byte (its header and nodes carry a checksum of their own) is
// refused; so is one whose nodes do not form an index.
namespace word_index_file {

// What an index file was built from.
struct Key {
    std::int64_t dictionarySize = -1;
    std::uint64_t contentHash = 0;
    bool operator==(const Key&) const = default;
};

struct Stored {
    Key key;
    SolverIndex index;
};

// "<dictionary path>.index".
QString pathFor(const QString& dictionaryPath);

// Writes index, built from the dictionary of key, to path, replacing any file there. False when
// it could not be written (a read-only folder, a full disk); the old file, if any, is then left
// as it was.
bool write(const QString& path, const Key& key, const SolverIndex& index);

// The index stored at path with the key it was built from, when the file is sound; nothing for a
// missing, foreign, short or damaged file. Whether the key is that of the dictionary as it stands
// is the caller's to check.
std::optional<Stored> read(const QString& path);

}  // namespace word_index_file

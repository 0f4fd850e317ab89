#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "game/word_trie.h"

// The solver index of a dictionary kept in a file, so that a run of the game reads 1 MB instead of
// reading every row of the dictionary and building the index. The game keeps these files in the
// user's own cache folder (cachePathFor()); a prepared data folder may also hold one beside the
// dictionary ("deutsch.mdb.index", pathFor()), which the game reads only where nobody but its
// owner can have written it (see WordCache).
//
// The file names the dictionary content it was built from (its size and a checksum of all its
// bytes, see data::dictionaryContentHash()): it serves only while the dictionary holds exactly
// those bytes, so any change to the dictionary (a word added or deleted in the editor, a clean, an
// import, another file copied in its place) makes it stale, whatever the file's times say. It is
// written atomically (a new file renamed over the old one), so a reader never sees half of it,
// and two copies of the game on one folder at worst write it in turn. A file of another format,
// cut short or damaged in any byte (its header and nodes carry a checksum of their own) is
// refused; so is one whose nodes do not form an index (a child that is not stored before its
// parent, a cycle through the root, a word count that is not the number of words the nodes hold),
// or one made for a dictionary of another name: a file written by someone else, with a checksum
// that fits, is refused when its structure or its name is wrong.
namespace word_index_file {

// What an index file was built from.
struct Key {
    std::int64_t dictionarySize = -1;
    std::uint64_t contentHash = 0;
    // The dictionary's base name ("deutsch"), at most kMaxNameBytes bytes of ASCII.
    std::string dictionary;
    bool operator==(const Key&) const = default;
};

struct Stored {
    Key key;
    SolverIndex index;
};

inline constexpr std::size_t kMaxNameBytes = 16;

// "<dictionary path>.index", beside the dictionary.
QString pathFor(const QString& dictionaryPath);

// The file in cacheFolder for the dictionary at dictionaryPath: its base name and a checksum of
// its absolute path ("deutsch-0123456789abcdef.index"), so that the dictionaries of two data
// folders, and the two languages of one, never share a file.
QString cachePathFor(const QString& cacheFolder, const QString& dictionaryPath);

// The base name of a dictionary path ("/x/deutsch.mdb" gives "deutsch"), cut to kMaxNameBytes.
std::string dictionaryName(const QString& dictionaryPath);

// Writes index, built from the dictionary of key, to path, replacing any file there (never
// through a link: see data/safe_file.h). False when it could not be written (a read-only folder,
// a full disk, a link or FIFO at path); the old file, if any, is then left as it was.
bool write(const QString& path, const Key& key, const SolverIndex& index);

// The bytes write() stores for nodes and wordCount, whatever they hold (tests forge files with
// it; write() only ever stores a built index).
QByteArray encode(const Key& key, const std::vector<SolverIndex::Node>& nodes,
                  std::int32_t wordCount);

// The index stored at path with the key it was built from, when the file is sound; nothing for a
// missing, foreign, short or damaged file, and for anything but a regular file (a link is not
// followed, a FIFO not waited on). Whether the key is that of the dictionary as it stands is the
// caller's to check. owner, when given, gets the file's owner and whether it or its folder can be
// written by other accounts (see WordCache).
struct Origin {
    unsigned owner = 0;        // of the file
    unsigned folderOwner = 0;  // of the folder it lies in
    bool sharedWrite = true;   // the file or its folder is writable by group or others
};
std::optional<Stored> read(const QString& path, Origin* origin = nullptr);

}  // namespace word_index_file

#pragma once

#include <QFile>
#include <QString>
#include <future>
#include <map>
#include <memory>

#include "data/status.h"
#include "data/word_source.h"
#include "game/word_trie.h"

// Streams the words of the dictionary file at path into a solver index, keeping no rows; version
// (and hash, when given) describe the bytes that were read. The index is left alone on failure.
data::Status buildSolverIndex(const QString& path, SolverIndex& index,
                              data::DictionaryVersion& version, std::uint64_t* hash = nullptr);

// The solver index of the dictionary "<base>.mdb" in the data folder: all a board needs of
// the dictionary, both to find its solutions and to check a player's words (every word a board
// can spell is made of A..Z, and the index holds every such word of the dictionary). The board
// keeps no rows of the dictionary.
//
// The index comes, cheapest first, from memory (the one of the last board, while the dictionary
// file is in the same state, see data::DictionaryVersion: a look at the file's status and header
// per board), from an index file (see word_index_file.h; the dictionary's bytes are read once to
// check that it belongs to them), or from the dictionary's rows, streamed from the file and not
// kept. The index files are a cache of the user's own ("$XDG_CACHE_HOME/pelunar", by default
// "~/.cache/pelunar"), one per dictionary path: a data folder shared by a class is written by
// other accounts, so nothing read from there is trusted more than its checks allow. An index
// file beside the dictionary ("deutsch.mdb.index", as a prepared data folder or the installed
// defaults have it) is read only when nobody but root or this user can have written it: the file
// and its folder belong to one of them and neither is writable by group or others. An index
// built from the rows is written to the cache for the next run. Any
// change of the dictionary file makes the next board build its index again: a word added in the
// editor counts on the next board.
//
// prepare() does that work on a thread of its own (with its own SQLite connection) while the
// player is still choosing, so the first board finds the index ready; index() takes the
// prepared index, waiting for it if it is not ready yet. Only one index is held: asking for
// another dictionary lets the other one go.
class WordCache {
  public:
    // folder: the data folder holding the dictionaries; installedDictionaries: where a
    // dictionary the folder lacks is read from (data::dictionaryFile()), empty for none;
    // cacheFolder: where index files are kept (made, readable by the user only, on the first
    // write).
    explicit WordCache(QString folder, QString installedDictionaries = {},
                       QString cacheFolder = defaultCacheFolder());
    // Waits for a preparation still running.
    ~WordCache();
    WordCache(const WordCache&) = delete;
    WordCache& operator=(const WordCache&) = delete;

    // Starts getting the index of "<baseName>.mdb" ready off the calling thread and returns at
    // once; nothing when the index held is that of the file as it stands, or when one is being
    // prepared already.
    void prepare(const QString& baseName);

    // The index of "<baseName>.mdb" as the file stands now. On a failure (a missing file, one
    // that is not a database or lacks the word table, a read error) status carries the German
    // message and the index is empty. The caller may keep the index as long as it likes.
    std::shared_ptr<const SolverIndex> index(const QString& baseName, data::Status& status);

    // How often an index has been built from a dictionary's rows, and read from an index file
    // (for checks that a turn did not build it again).
    int loads() const { return m_loads; }
    int fileLoads() const { return m_fileLoads; }
    // Forgets the index held; the next index() reads it again (from the index file if sound).
    void clear();

    // What a preparation brings back.
    struct Prepared {
        data::Status status = data::Status::success();
        std::shared_ptr<const SolverIndex> index;
        data::DictionaryVersion version;
        bool built = false;     // from the dictionary's rows
        bool fromFile = false;  // from the index file
    };
    // The index of the dictionary at path: from an index file when one is sound, may be trusted
    // and is of the dictionary as it stands, otherwise built from the rows (and the index file
    // in cacheFolder written). Runs on any thread.
    static Prepared load(const QString& dictionaryPath,
                         const QString& cacheFolder = defaultCacheFolder());

    // The user's cache folder: "$XDG_CACHE_HOME/pelunar", by default "~/.cache/pelunar".
    static QString defaultCacheFolder();

  private:
    void take(const QString& baseName, Prepared prepared);
    bool heldIsCurrent(const QString& baseName, const data::DictionaryVersion& version) const;

    QString m_folder;
    QString m_installed;
    QString m_cacheFolder;
    QString pathOf(const QString& baseName) const;
    QString m_baseName;  // of the index held
    std::shared_ptr<const SolverIndex> m_index;
    data::DictionaryVersion m_version;
    QFile m_held;  // the dictionary file of the index held
    std::map<QString, std::future<Prepared>> m_pending;
    int m_loads = 0;
    int m_fileLoads = 0;
};

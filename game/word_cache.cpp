#include "game/word_cache.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>

#include <utility>

#include "data/data_files.h"
#include "data/safe_file.h"
#include "game/word_index_file.h"

namespace {

data::Status badName(const QString& baseName) {
    return data::Status::failure(QStringLiteral("„%1“ ist kein gültiger Dateiname.").arg(baseName));
}

// The stored index at path, when it is sound, names the dictionary and may be used for the
// dictionary as it stands (version; its bytes are read once more to compare their checksum).
// besideDictionary: a prepared file in the data folder, used only when nobody but root or this
// user can have written it.
std::optional<SolverIndex> storedIndex(const QString& path, const QString& dictionaryPath,
                                       const data::DictionaryVersion& version,
                                       bool besideDictionary) {
    word_index_file::Origin origin;
    std::optional<word_index_file::Stored> stored = word_index_file::read(path, &origin);
    if (!stored || stored->key.dictionarySize != version.size ||
        stored->key.dictionary != word_index_file::dictionaryName(dictionaryPath)) {
        return std::nullopt;
    }
    if (besideDictionary) {
        const unsigned me = ::geteuid();
        const auto trusted = [me](unsigned owner) { return owner == 0 || owner == me; };
        if (origin.sharedWrite || !trusted(origin.owner) || !trusted(origin.folderOwner))
            return std::nullopt;
    }
    // The file's bytes decide, and they must not change while they are read.
    std::uint64_t hash = 0;
    data::DictionaryVersion after;
    if (data::dictionaryContentHash(dictionaryPath, hash) && hash == stored->key.contentHash &&
        data::dictionaryVersion(dictionaryPath, after) && after == version) {
        return std::move(stored->index);
    }
    return std::nullopt;
}

}  // namespace

WordCache::WordCache(QString folder, QString installedDictionaries, QString cacheFolder)
    : m_folder(std::move(folder)),
      m_installed(std::move(installedDictionaries)),
      m_cacheFolder(std::move(cacheFolder)) {}

QString WordCache::pathOf(const QString& baseName) const {
    return data::validBaseName(baseName) ? data::dictionaryFile(m_folder, m_installed, baseName)
                                         : QString();
}

QString WordCache::defaultCacheFolder() {
    return data::userFolder(qEnvironmentVariable("XDG_CACHE_HOME"), QDir::homePath(),
                            QStringLiteral(".cache"));
}

WordCache::~WordCache() {
    for (auto& [name, pending] : m_pending) {
        if (pending.valid())
            pending.wait();
    }
}

data::Status buildSolverIndex(const QString& path, SolverIndex& index,
                              data::DictionaryVersion& version, std::uint64_t* hash) {
    SolverIndex::Builder builder;
    const data::Status status = data::readDictionaryWords(
        path,
        [&builder](std::string_view word) {
            builder.add(word);
            return true;
        },
        version, hash);
    if (status)
        index = builder.finish();
    return status;
}

WordCache::Prepared WordCache::load(const QString& dictionaryPath, const QString& cacheFolder) {
    Prepared result;
    const QString cachePath = word_index_file::cachePathFor(cacheFolder, dictionaryPath);
    result.status = data::dictionaryVersion(dictionaryPath, result.version);
    if (!result.status)
        return result;
    std::optional<SolverIndex> stored =
        storedIndex(cachePath, dictionaryPath, result.version, false);
    if (!stored) {
        stored = storedIndex(word_index_file::pathFor(dictionaryPath), dictionaryPath,
                             result.version, true);
    }
    if (stored) {
        result.index = std::make_shared<const SolverIndex>(std::move(*stored));
        result.fromFile = true;
        return result;
    }
    SolverIndex built;
    std::uint64_t hash = 0;
    result.status = buildSolverIndex(dictionaryPath, built, result.version, &hash);
    if (!result.status)
        return result;
    auto index = std::make_shared<const SolverIndex>(std::move(built));
    // Without the file the next run builds the index again; the game goes on either way.
    if (data::makePrivateFolder(cacheFolder)) {
        word_index_file::write(
            cachePath, {result.version.size, hash, word_index_file::dictionaryName(dictionaryPath)},
            *index);
    }
    result.index = std::move(index);
    result.built = true;
#if defined(__GLIBC__)
    // The build's working memory is free again; on a thread of its own it lies in an arena of
    // its own, which would otherwise keep the pages.
    malloc_trim(0);
#endif
    return result;
}

bool WordCache::heldIsCurrent(const QString& baseName,
                              const data::DictionaryVersion& version) const {
    return m_index && m_baseName == baseName && m_version == version;
}

void WordCache::prepare(const QString& baseName) {
    const QString path = pathOf(baseName);
    if (path.isEmpty() || m_pending.count(baseName) != 0)
        return;
    data::DictionaryVersion version;
    if (data::dictionaryVersion(path, version) && heldIsCurrent(baseName, version))
        return;
    m_pending[baseName] = std::async(std::launch::async, &WordCache::load, path, m_cacheFolder);
}

std::shared_ptr<const SolverIndex> WordCache::index(const QString& baseName, data::Status& status) {
    static const auto kEmpty = std::make_shared<const SolverIndex>();
    status = data::Status::success();
    const QString path = pathOf(baseName);
    if (path.isEmpty()) {
        status = badName(baseName);
        return kEmpty;
    }
    data::DictionaryVersion version;
    status = data::dictionaryVersion(path, version);
    if (!status) {
        // A preparation of a file that is gone is of no use any more.
        m_pending.erase(baseName);
        return kEmpty;
    }
    if (heldIsCurrent(baseName, version))
        return m_index;
    if (auto it = m_pending.find(baseName); it != m_pending.end()) {
        Prepared prepared = it->second.get();
        m_pending.erase(it);
        // Prepared from the file as it stands: taken. Otherwise the file changed since (or
        // could not be read then): read it again now.
        if (prepared.status && prepared.version == version) {
            take(baseName, std::move(prepared));
            return m_index;
        }
    }
    Prepared prepared = load(path, m_cacheFolder);
    if (!prepared.status) {
        status = prepared.status;
        return kEmpty;
    }
    take(baseName, std::move(prepared));
    return m_index;
}

void WordCache::take(const QString& baseName, Prepared prepared) {
    if (prepared.built)
        ++m_loads;
    if (prepared.fromFile)
        ++m_fileLoads;
    m_baseName = baseName;
    m_index = std::move(prepared.index);
    m_version = prepared.version;
    // The file stays open while its index is held: a file put in its place, even after this one
    // was deleted, then never gets the same inode, so the version tells them apart.
    m_held.close();
    m_held.setFileName(pathOf(baseName));
    struct stat info {};
    if (!m_held.open(QIODevice::ReadOnly) || ::fstat(m_held.handle(), &info) != 0 ||
        std::uint64_t(info.st_ino) != m_version.inode) {
        // Another file by now: the next index() reads it again.
        m_version.known = false;
    }
}

void WordCache::clear() {
    m_index.reset();
    m_baseName.clear();
    m_version = data::DictionaryVersion();
    m_held.close();
}

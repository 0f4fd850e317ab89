/*
 * Stores a SolverIndex as a 64-byte header followed by its nodes as they lie in memory, and reads
 * such a file back only when every check passes. encode() sets the checksum last, over the header
 * bytes before it and all node bytes, and write() hands the result to data::writeFileSafely.
 * read() opens only a regular file and can report owners and shared write bits. It returns nothing
 * at the first failed test: header fields, exact length, checksum, name bytes, node structure
 * through SolverIndex::fromNodes, and a word count recomputed by countWords().
 */
#include "game/word_index_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "data/safe_file.h"

namespace word_index_file {

namespace {

// The nodes are stored as they lie in memory: two 32-bit values each, least significant byte
// first.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(SolverIndex::Node) == 8);

constexpr char kMagic[8] = {'P', 'L', 'W', 'I', 'D', 'X', '\r', '\n'};
constexpr std::uint32_t kFormat = 2;

// The header as stored, 64 bytes, followed by the nodes.
struct Header {
    char magic[8];
    std::uint32_t format;
    std::uint32_t headerBytes;
    std::int64_t dictionarySize;
    std::uint64_t contentHash;
    std::uint32_t nodeCount;
    std::int32_t wordCount;
    char dictionary[kMaxNameBytes];  // the base name, padded with zero bytes
    std::uint64_t checksum;  // of the header before it and of every node
};
// The fields take 8+4+4+8+8+4+4+16+8 bytes with no padding, so the struct is copied to and from
// the file as is.
static_assert(sizeof(Header) == 64);

// Eight bytes at a time, each mixed into the whole: a changed byte anywhere changes the sum.
std::uint64_t mix(std::uint64_t sum, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Only whole 8-byte blocks are mixed. The header part is 56 bytes and every node is 8, so each
    // byte counts.
    for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, p + i, 8);
        sum = (sum ^ v) * 0x9E3779B97F4A7C15ull;
        sum ^= sum >> 29;
    }
    return sum;
}

std::uint64_t checksumOf(const Header& header, const SolverIndex::Node* nodes, std::size_t count) {
    // offsetof(Header, checksum) is 56, so the checksum field stays out of its own sum.
    std::uint64_t sum = mix(0x243F6A8885A308D3ull, &header, offsetof(Header, checksum));
    sum = mix(sum, nodes, count * sizeof(SolverIndex::Node));
    return sum ^ (sum >> 31);
}

// The number of words the nodes hold: paths from the root to a node that ends a word. Every
// child lies before its parent (fromNodes() checked that), so one pass in storage order counts
// them. Saturates above the largest count an index can have.
std::int64_t countWords(const std::vector<SolverIndex::Node>& nodes) {
    // Caps each count at 2^40, so sums over shared runs cannot overflow. A stored 32-bit wordCount
    // stays below the cap.
    constexpr std::int64_t kTooMany = std::int64_t(1) << 40;
    std::vector<std::int64_t> below(nodes.size(), 0);
    auto count = [&](std::size_t i) {
        const SolverIndex::Node& n = nodes[i];
        std::int64_t words = (n.mask & SolverIndex::kWordFlag) ? 1 : 0;
        const int children = __builtin_popcount(n.mask & SolverIndex::kLetterMask);
        for (int c = 0; c < children && words < kTooMany; ++c)
            words += below[n.first + std::size_t(c)];
        below[i] = std::min(words, kTooMany);
    };
    for (std::size_t i = 1; i < nodes.size(); ++i) count(i);
    // The root's children are the only ones stored after their parent, so it is counted last.
    count(SolverIndex::kRoot);
    return below[SolverIndex::kRoot];
}

}  // namespace

QString pathFor(const QString& dictionaryPath) {
    return dictionaryPath + QStringLiteral(".index");
}

std::string dictionaryName(const QString& dictionaryPath) {
    // completeBaseName drops only the last suffix; a longer name is cut to 16 bytes, the header's
    // name field.
    std::string name = QFileInfo(dictionaryPath).completeBaseName().toStdString();
    if (name.size() > kMaxNameBytes)
        name.resize(kMaxNameBytes);
    return name;
}

QString cachePathFor(const QString& cacheFolder, const QString& dictionaryPath) {
    const QByteArray where = QFile::encodeName(QFileInfo(dictionaryPath).absoluteFilePath());
    // The first 8 bytes of the SHA-256 of the encoded absolute path, as 16 hex digits, so one base
    // name in two folders gives two files.
    const QByteArray digest =
        QCryptographicHash::hash(where, QCryptographicHash::Sha256).left(8).toHex();
    return QDir(cacheFolder)
        .filePath(QStringLiteral("%1-%2.index")
                      .arg(QString::fromStdString(dictionaryName(dictionaryPath)),
                           QString::fromLatin1(digest)));
}

QByteArray encode(const Key& key, const std::vector<SolverIndex::Node>& nodes,
                  std::int32_t wordCount) {
    // Value-initialised, so the name's padding is all zero bytes, as read() requires.
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.format = kFormat;
    header.headerBytes = sizeof(Header);
    header.dictionarySize = key.dictionarySize;
    header.contentHash = key.contentHash;
    header.nodeCount = static_cast<std::uint32_t>(nodes.size());
    header.wordCount = wordCount;
    std::memcpy(header.dictionary, key.dictionary.data(),
                std::min(key.dictionary.size(), kMaxNameBytes));
    header.checksum = checksumOf(header, nodes.data(), nodes.size());
    QByteArray bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(nodes.data()),
                 qsizetype(nodes.size() * sizeof(SolverIndex::Node)));
    return bytes;
}

bool write(const QString& path, const Key& key, const SolverIndex& index) {
    return bool(data::writeFileSafely(path, encode(key, index.nodes(), index.wordCount())));
}

std::optional<Stored> read(const QString& path, Origin* origin) {
    // Negative for a missing path and for anything that is not a regular file.
    const int fd = data::openRegularFile(path);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    // With AutoCloseHandle the QFile closes fd from here on, early returns included; only a failed
    // open leaves it to close by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    if (origin) {
        struct stat info {};
        struct stat folder {};
        // fstat on the open descriptor describes the very file being read. Write permission for
        // group or others on the file or its folder sets sharedWrite.
        if (::fstat(fd, &info) != 0 ||
            ::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0)
            return std::nullopt;
        origin->owner = info.st_uid;
        origin->folderOwner = folder.st_uid;
        origin->sharedWrite = ((info.st_mode | folder.st_mode) & (S_IWGRP | S_IWOTH)) != 0;
    }
    Header header{};
    // A node count of 0 is refused: an index holds at least the root.
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != sizeof header ||
        std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.format != kFormat ||
        header.headerBytes != sizeof(Header) || header.nodeCount == 0) {
        return std::nullopt;
    }
    // A 64-bit product, so up to 2^32-1 nodes of 8 bytes fit without overflow.
    const qint64 nodeBytes = qint64(header.nodeCount) * qint64(sizeof(SolverIndex::Node));
    // The length must be exact. A short file or extra bytes fail here, before a vector of
    // nodeCount nodes is allocated.
    if (file.size() != qint64(sizeof(Header)) + nodeBytes)
        return std::nullopt;
    std::vector<SolverIndex::Node> nodes(header.nodeCount);
    if (file.read(reinterpret_cast<char*>(nodes.data()), nodeBytes) != nodeBytes ||
        checksumOf(header, nodes.data(), nodes.size()) != header.checksum) {
        return std::nullopt;
    }
    // The name: printable ASCII, then zero bytes only.
    std::size_t nameBytes = 0;
    // Printable ASCII up to the first zero byte. "deutsch" gives 7 name bytes, and the loop below
    // then demands zeros in the other 9.
    while (nameBytes < kMaxNameBytes && header.dictionary[nameBytes] != 0) {
        const char c = header.dictionary[nameBytes++];
        if (c < 0x20 || c > 0x7e)
            return std::nullopt;
    }
    for (std::size_t i = nameBytes; i < kMaxNameBytes; ++i) {
        if (header.dictionary[i] != 0)
            return std::nullopt;
    }
    // fromNodes rejects stray mask bits and children placed anywhere but before their parent
    // (after it for the root). Only then can countWords() index by n.first.
    std::optional<SolverIndex> index = SolverIndex::fromNodes(std::move(nodes), header.wordCount);
    if (!index || countWords(index->nodes()) != header.wordCount)
        return std::nullopt;
    return Stored{
        Key{header.dictionarySize, header.contentHash, std::string(header.dictionary, nameBytes)},
        std::move(*index)};
}

}  // namespace word_index_file

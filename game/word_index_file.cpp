#include "game/word_index_file.h"

#include <QFile>
#include <QSaveFile>
#include <bit>
#include <cstddef>
#include <cstring>

namespace word_index_file {

namespace {

// The nodes are stored as they lie in memory: two 32-bit values each, least significant byte
// first.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(SolverIndex::Node) == 8);

constexpr char kMagic[8] = {'P', 'L', 'W', 'I', 'D', 'X', '\r', '\n'};
constexpr std::uint32_t kFormat = 1;

// The header as stored, 64 bytes, followed by the nodes.
struct Header {
    char magic[8];
    std::uint32_t format;
    std::uint32_t headerBytes;
    std::int64_t dictionarySize;
    std::uint64_t contentHash;
    std::uint32_t nodeCount;
    std::int32_t wordCount;
    std::uint64_t reserved[2];
    std::uint64_t checksum;  // of the header before it and of every node
};
static_assert(sizeof(Header) == 64);

// Eight bytes at a time, each mixed into the whole: a changed byte anywhere changes the sum.
std::uint64_t mix(std::uint64_t sum, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, p + i, 8);
        sum = (sum ^ v) * 0x9E3779B97F4A7C15ull;
        sum ^= sum >> 29;
    }
    return sum;
}

std::uint64_t checksumOf(const Header& header, const SolverIndex::Node* nodes, std::size_t count) {
    std::uint64_t sum = mix(0x243F6A8885A308D3ull, &header, offsetof(Header, checksum));
    sum = mix(sum, nodes, count * sizeof(SolverIndex::Node));
    return sum ^ (sum >> 31);
}

}  // namespace

QString pathFor(const QString& dictionaryPath) {
    return dictionaryPath + QStringLiteral(".index");
}

bool write(const QString& path, const Key& key, const SolverIndex& index) {
    const std::vector<SolverIndex::Node>& nodes = index.nodes();
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.format = kFormat;
    header.headerBytes = sizeof(Header);
    header.dictionarySize = key.dictionarySize;
    header.contentHash = key.contentHash;
    header.nodeCount = static_cast<std::uint32_t>(nodes.size());
    header.wordCount = index.wordCount();
    header.checksum = checksumOf(header, nodes.data(), nodes.size());

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const auto nodeBytes = static_cast<qint64>(nodes.size() * sizeof(SolverIndex::Node));
    if (file.write(reinterpret_cast<const char*>(&header), sizeof header) != sizeof header ||
        file.write(reinterpret_cast<const char*>(nodes.data()), nodeBytes) != nodeBytes) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<Stored> read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Header header{};
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != sizeof header ||
        std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.format != kFormat ||
        header.headerBytes != sizeof(Header) || header.nodeCount == 0) {
        return std::nullopt;
    }
    const qint64 nodeBytes = qint64(header.nodeCount) * qint64(sizeof(SolverIndex::Node));
    if (file.size() != qint64(sizeof(Header)) + nodeBytes)
        return std::nullopt;
    std::vector<SolverIndex::Node> nodes(header.nodeCount);
    if (file.read(reinterpret_cast<char*>(nodes.data()), nodeBytes) != nodeBytes ||
        checksumOf(header, nodes.data(), nodes.size()) != header.checksum) {
        return std::nullopt;
    }
    std::optional<SolverIndex> index = SolverIndex::fromNodes(std::move(nodes), header.wordCount);
    if (!index)
        return std::nullopt;
    return Stored{Key{header.dictionarySize, header.contentHash}, std::move(*index)};
}

}  // namespace word_index_file

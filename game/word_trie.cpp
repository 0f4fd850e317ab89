#include "game/word_trie.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "game/word_list.h"

namespace {

using Node = SolverIndex::Node;

bool isLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// A finished node waiting for its parent to finish: its entry, its letter, and its height (the
// letters of its longest continuation; 0 for a node without children).
struct Child {
    Node node;
    char letter;
    std::uint32_t height;
};

// The runs of children stored so far, found by their content: a node whose children equal a
// run already stored points at that run instead of storing another. Open addressing over the
// runs' hashes; the table is only needed while building.
class RunTable {
  public:
    RunTable() : m_slots(kFirstSize), m_mask(kFirstSize - 1) {}

    // The start of a run in nodes equal to children[0..count), count > 0, stored at the end of
    // nodes when there is none yet.
    std::uint32_t store(std::vector<Node>& nodes, const Child* children, std::uint32_t count) {
        std::uint64_t h = count;
        for (std::uint32_t i = 0; i < count; ++i) {
            h ^= (std::uint64_t(children[i].node.mask) << 32) | children[i].node.first;
            h *= 0x9E3779B97F4A7C15ull;
            h ^= h >> 29;
        }
        const auto hash = static_cast<std::uint32_t>(h ^ (h >> 32));
        std::size_t at = hash & m_mask;
        for (; m_slots[at].start != 0; at = (at + 1) & m_mask) {
            // Any stored stretch equal to the children serves, wherever its run ends.
            const Slot& slot = m_slots[at];
            if (slot.hash == hash && slot.start + count <= nodes.size() &&
                sameRun(nodes.data() + slot.start, children, count)) {
                return slot.start;
            }
        }
        const auto start = static_cast<std::uint32_t>(nodes.size());
        for (std::uint32_t i = 0; i < count; ++i) nodes.push_back(children[i].node);
        m_slots[at] = {start, hash};
        if (++m_used * 2 > m_mask)
            grow();
        return start;
    }

  private:
    static constexpr std::size_t kFirstSize = 256;

    struct Slot {
        std::uint32_t start = 0;  // 0: empty (no run starts at the root's place)
        std::uint32_t hash = 0;   // of the run's entries and their count
    };

    static bool sameRun(const Node* stored, const Child* children, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!(stored[i] == children[i].node))
                return false;
        }
        return true;
    }

    void grow() {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        m_mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.start == 0)
                continue;
            std::size_t at = slot.hash & m_mask;
            while (m_slots[at].start != 0) at = (at + 1) & m_mask;
            m_slots[at] = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask;
    std::size_t m_used = 0;
};

// Builds the graph in one pass over words in byte order. The nodes of the prefix the current
// word shares with the words before it are open: more children may still come. Sorted input
// never returns to a prefix it has left, so a node is closed as soon as a word no longer shares
// its prefix; its children are then complete and are stored side by side (or found among the
// runs stored before), and the node becomes a child entry of its parent. Open nodes and their
// finished children are kept on two arrays that grow as needed, never on the call stack.
class GraphBuilder {
  public:
    explicit GraphBuilder(std::vector<Node>& nodes) : m_nodes(nodes), m_open(64), m_children(256) {
        m_nodes.assign(1, Node{0, 0});  // the root's place, written by finish()
        m_open[0] = {0, 0, false};
    }

    // Adds the next word; false when it sorts before the word added last. A word with other
    // characters than A..Z adds nothing: no board can spell it.
    bool add(std::string_view word) {
        const char* a = word.data();
        const char* b = m_previous.data();
        const std::size_t shorter = std::min(word.size(), m_previous.size());
        std::size_t common = 0;
        // Eight letters at a time while they agree: neighbouring words share long prefixes.
        for (std::uint64_t x = 0, y = 0; common + 8 <= shorter; common += 8) {
            std::memcpy(&x, a + common, 8);
            std::memcpy(&y, b + common, 8);
            if (x != y)
                break;
        }
        while (common < shorter && a[common] == b[common]) ++common;
        if (common < shorter
                ? static_cast<unsigned char>(a[common]) < static_cast<unsigned char>(b[common])
                : word.size() < m_previous.size()) {
            return false;
        }
        // The shared part holds letters as far as the previous word's leading letters reach.
        std::size_t letters = std::min(common, m_previousLetters);
        if (letters == common) {
            while (letters < word.size() && isLetter(a[letters])) ++letters;
        }
        // A copy: streamed words do not outlive the call.
        m_previous.assign(word);
        m_previousLetters = letters;

        // The open nodes spell a prefix of the previous word; keep those this word shares.
        while (m_depth > common) close();
        if (letters < word.size())
            return true;
        if (m_open.size() <= word.size())
            m_open.resize(std::max(word.size() + 1, m_open.size() * 2));
        Open* open = m_open.data();
        for (std::size_t i = m_depth; i < word.size(); ++i)
            open[i + 1] = {m_childCount, a[i], false};
        m_depth = word.size();
        if (!open[m_depth].word) {
            open[m_depth].word = true;
            ++m_words;
        }
        return true;
    }

    // Closes every node and writes the root; the number of distinct words.
    std::int32_t finish() {
        while (m_depth > 0) close();
        const std::uint32_t count = m_childCount;
        std::uint32_t mask = m_open[0].word ? SolverIndex::kWordFlag : 0;
        for (std::uint32_t i = 0; i < count; ++i) mask |= 1u << (m_children[i].letter - 'A');
        // Stored first: storing may move the nodes, and with them the root's place.
        const std::uint32_t first =
            count == 0 ? 0 : m_runs.back().store(m_nodes, m_children.data(), count);
        m_nodes[SolverIndex::kRoot] = Node{mask, first};
        return m_words;
    }

  private:
    struct Open {
        std::uint32_t childStart;  // its finished children begin here in m_children
        char letter;
        bool word;
    };

    // The deepest open node is finished: its children are stored (or found stored) as its run,
    // and its entry takes their place in the array of finished children, as a child of its
    // parent.
    void close() {
        const Open& open = m_open[m_depth--];
        const std::uint32_t start = open.childStart;
        const std::uint32_t count = m_childCount - start;
        Node node{open.word ? SolverIndex::kWordFlag : 0, 0};
        std::uint32_t height = 0;
        if (count == 0) {
            if (m_childCount == m_children.size())
                m_children.resize(m_children.size() * 2);
        } else {
            const Child* children = m_children.data() + start;
            for (std::uint32_t i = 0; i < count; ++i) {
                node.mask |= 1u << (children[i].letter - 'A');
                height = std::max(height, children[i].height + 1);
            }
            // Equal runs have equal heights: each height looks in a table of its own, so the
            // many lookups of short endings stay within a small, warm table.
            node.first = m_runs[std::min<std::size_t>(height, m_runs.size() - 1)].store(
                m_nodes, children, count);
        }
        m_children[start] = {node, open.letter, height};
        m_childCount = start + 1;
    }

    std::vector<Node>& m_nodes;
    std::vector<Open> m_open;  // [0] the root, [d] the node of the prefix's d-th letter
    std::size_t m_depth = 0;
    std::vector<Child> m_children;  // finished children of the open nodes, grouped by parent
    std::uint32_t m_childCount = 0;
    std::array<RunTable, 16> m_runs;
    std::string m_previous;
    std::size_t m_previousLetters = 0;
    std::int32_t m_words = 0;
};

// Builds into nodes from words[0..count) (anything indexable giving texts); the number of
// distinct words. Input out of byte order is sorted first.
template <typename Words>
std::int32_t build(std::vector<Node>& nodes, const Words& words, int count) {
    // A German or English dictionary ends with about one node for every two words.
    nodes.reserve(static_cast<std::size_t>(count) / 2 + 64);
    {
        GraphBuilder builder(nodes);
        int k = 0;
        while (k < count && builder.add(words[k])) ++k;
        if (k == count)
            return builder.finish();
    }
    std::vector<std::string_view> inOrder(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) inOrder[static_cast<std::size_t>(k)] = words[k];
    std::sort(inOrder.begin(), inOrder.end());
    GraphBuilder builder(nodes);
    for (std::string_view word : inOrder) builder.add(word);
    return builder.finish();
}

}  // namespace

SolverIndex::SolverIndex() : m_nodes(1, Node{0, 0}) {}

SolverIndex::SolverIndex(const WordList& words) {
    m_words = build(m_nodes, words, words.size());
    m_nodes.shrink_to_fit();
}

struct SolverIndex::Builder::State {
    std::vector<Node> nodes;
    std::optional<GraphBuilder> graph;
    // Once a word came out of order: every A..Z word so far and from then on, to be sorted.
    bool collecting = false;
    std::vector<std::string> collected;

    State() { graph.emplace(nodes); }
};

SolverIndex::Builder::Builder() : m_state(std::make_unique<State>()) {}
SolverIndex::Builder::~Builder() = default;

void SolverIndex::Builder::add(std::string_view word) {
    State& s = *m_state;
    if (!s.collecting) {
        if (s.graph->add(word))
            return;
        const std::int32_t words = s.graph->finish();
        s.graph.reset();
        s.collected = SolverIndex(std::move(s.nodes), words).words();
        s.nodes.clear();
        s.collecting = true;
    }
    if (std::all_of(word.begin(), word.end(), isLetter))
        s.collected.emplace_back(word);
}

SolverIndex SolverIndex::Builder::finish() {
    State& s = *m_state;
    if (s.collecting) {
        std::sort(s.collected.begin(), s.collected.end());
        s.graph.emplace(s.nodes);
        for (const std::string& word : s.collected) s.graph->add(word);
        std::vector<std::string>().swap(s.collected);
    }
    const std::int32_t words = s.graph->finish();
    s.graph.reset();
    std::vector<Node> nodes = std::move(s.nodes);
    nodes.shrink_to_fit();
    m_state = std::make_unique<State>();
    return SolverIndex(std::move(nodes), words);
}

std::optional<SolverIndex> SolverIndex::fromNodes(std::vector<Node> nodes, std::int32_t words) {
    if (nodes.empty() || nodes.size() > 0xFFFFFFFFu || words < 0)
        return std::nullopt;
    const std::uint64_t count = nodes.size();
    for (std::uint64_t i = 0; i < count; ++i) {
        const Node& n = nodes[i];
        if ((n.mask & ~(kLetterMask | kWordFlag)) != 0)
            return std::nullopt;
        const auto children = static_cast<std::uint32_t>(__builtin_popcount(n.mask & kLetterMask));
        if (children == 0)
            continue;
        // The root's children lie anywhere after it; every other node's before it, and none is
        // the root (a way back to the root would be a cycle).
        const std::uint64_t end = std::uint64_t(n.first) + children;
        if (n.first == kRoot || (i == kRoot ? end > count : end > i))
            return std::nullopt;
    }
    return SolverIndex(std::move(nodes), words);
}

bool SolverIndex::contains(std::string_view word) const {
    std::uint32_t node = kRoot;
    for (char letter : word) {
        const std::int64_t next = child(node, letter);
        if (next < 0)
            return false;
        node = static_cast<std::uint32_t>(next);
    }
    return isWord(node);
}

std::vector<std::string> SolverIndex::words() const {
    std::vector<std::string> result;
    // Depth first with a stack of its own: per letter of the current word, the letters still to
    // try after it.
    struct Frame {
        std::uint32_t node;
        std::uint32_t letters;
    };
    std::vector<Frame> stack{{kRoot, m_nodes[kRoot].mask & kLetterMask}};
    std::string word;
    if (isWord(kRoot))
        result.emplace_back();
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.letters == 0) {
            stack.pop_back();
            if (!word.empty())
                word.pop_back();
            continue;
        }
        const int c = __builtin_ctz(top.letters);
        top.letters &= top.letters - 1;
        const auto next = static_cast<std::uint32_t>(child(top.node, static_cast<char>('A' + c)));
        word.push_back(static_cast<char>('A' + c));
        if (isWord(next))
            result.push_back(word);
        stack.push_back({next, m_nodes[next].mask & kLetterMask});
    }
    return result;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class WordList;

// The solver's index: the words of a list that consist only of the capital letters A..Z (no
// other word can be traced on a board, whose cells only ever hold A..Z), as a compact word graph.
// Each node is 8 bytes: a 26-bit child mask with the word flag in bit 31, and the index of its
// first child; the children of a node lie side by side in letter order, so child c of a node is
// at first + popcount(mask & ((1 << c) - 1)). Nodes whose continuations are the same (the same
// endings, as in HAUSES and MAUSES) share one run of children, so a large dictionary takes a
// fraction of the memory of a plain trie; walking it is the same as walking a trie.
//
// The build is one pass over the words in byte order (the dictionary query's order; other input
// is sorted first). Its work and memory grow with the total length of the words, and no step
// calls itself per letter: a "word" of any length is indexed without risk to the stack.
//
// In a built index the children of every node but the root lie before the node itself (a run of
// children is stored before the run that holds their parent): the graph has no cycle, and an
// index taken from elsewhere (fromNodes) is checked for that.
class SolverIndex {
  public:
    // An index without words (no node but the root).
    SolverIndex();
    explicit SolverIndex(const WordList& words);

    static constexpr std::uint32_t kRoot = 0;
    static constexpr std::uint32_t kWordFlag = 1u << 31;
    static constexpr std::uint32_t kLetterMask = (1u << 26) - 1;

    struct Node {
        std::uint32_t mask;   // bit c: child for letter 'A' + c; kWordFlag: a word ends here
        std::uint32_t first;  // index of the first child
        bool operator==(const Node&) const = default;
    };

    // Builds an index from words handed over one at a time, such as rows streamed from a file,
    // keeping no copy of them. Words in byte order go straight into the graph; should a word come
    // out of order, the words indexed so far and the A..Z words still to come are collected and
    // sorted, which needs memory for those words.
    class Builder {
      public:
        Builder();
        ~Builder();
        Builder(const Builder&) = delete;
        Builder& operator=(const Builder&) = delete;
        void add(std::string_view word);
        // The index of every word added; the builder is then empty again.
        SolverIndex finish();

      private:
        struct State;
        std::unique_ptr<State> m_state;
    };

    // An index of nodes as stored (see nodes()) and its word count, or nothing when the nodes
    // are not an index: no root, a child outside the nodes, a child that does not lie before
    // its parent, or the root as a child. Whatever the nodes hold, a returned index is safe to
    // walk.
    static std::optional<SolverIndex> fromNodes(std::vector<Node> nodes, std::int32_t words);

    // The child of node for letter ('A'..'Z'), or -1 when no word continues that way.
    std::int64_t child(std::uint32_t node, char letter) const {
        const unsigned c = static_cast<unsigned char>(letter) - 'A';
        if (c >= 26)
            return -1;
        const Node& n = m_nodes[node];
        const std::uint32_t bit = 1u << c;
        if ((n.mask & bit) == 0)
            return -1;
        return n.first + static_cast<std::uint32_t>(__builtin_popcount(n.mask & (bit - 1)));
    }
    bool isWord(std::uint32_t node) const { return (m_nodes[node].mask & kWordFlag) != 0; }
    // Whether word is one of the indexed words.
    bool contains(std::string_view word) const;
    // Every indexed word once, in byte order.
    std::vector<std::string> words() const;

    const std::vector<Node>& nodes() const { return m_nodes; }
    std::size_t nodeCount() const { return m_nodes.size(); }
    // Number of words held (duplicates in the list count once).
    std::int32_t wordCount() const { return m_words; }
    // Bytes held by the nodes.
    std::size_t memoryBytes() const { return m_nodes.capacity() * sizeof(Node); }

  private:
    SolverIndex(std::vector<Node> nodes, std::int32_t words)
        : m_nodes(std::move(nodes)), m_words(words) {}

    std::vector<Node> m_nodes;
    std::int32_t m_words = 0;
};

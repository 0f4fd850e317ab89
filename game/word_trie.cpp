#include "game/word_trie.h"

#include <algorithm>
#include <string_view>

#include "game/word_list.h"

namespace {

bool isLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// Builds the trie over sorted words: the words of [lo, hi) share their first depth letters (all
// A..Z) and belong to node. Words that end here set the word flag (they sort first); the rest
// fall into runs by their next character, and every run of a letter A..Z becomes one child.
// Runs of other characters are left out: no board can spell them.
template <typename Words>
class Builder {
  public:
    Builder(const Words& words, std::vector<SolverIndex::Node>& nodes, std::int32_t& wordCount)
        : m_words(words), m_nodes(nodes), m_wordCount(wordCount) {}

    void build(std::uint32_t node, std::size_t lo, std::size_t hi, std::size_t depth) {
        std::size_t i = lo;
        while (i < hi && m_words[i].size() == depth) ++i;
        if (i > lo) {
            m_nodes[node].mask |= SolverIndex::kWordFlag;
            ++m_wordCount;
        }
        // First count the children, so that they can be placed side by side.
        std::uint32_t mask = 0;
        for (std::size_t j = i; j < hi;) {
            const char c = m_words[j][depth];
            if (isLetter(c))
                mask |= 1u << (c - 'A');
            j = runEnd(j, hi, depth, c);
        }
        if (mask == 0)
            return;
        const auto first = static_cast<std::uint32_t>(m_nodes.size());
        m_nodes[node].mask |= mask;
        m_nodes[node].first = first;
        m_nodes.resize(m_nodes.size() + static_cast<std::size_t>(__builtin_popcount(mask)),
                       SolverIndex::Node{0, 0});
        std::uint32_t child = first;
        for (std::size_t j = i; j < hi;) {
            const char c = m_words[j][depth];
            const std::size_t end = runEnd(j, hi, depth, c);
            if (isLetter(c))
                build(child++, j, end, depth + 1);
            j = end;
        }
    }

  private:
    std::size_t runEnd(std::size_t j, std::size_t hi, std::size_t depth, char c) const {
        while (j < hi && m_words[j][depth] == c) ++j;
        return j;
    }

    const Words& m_words;
    std::vector<SolverIndex::Node>& m_nodes;
    std::int32_t& m_wordCount;
};

// Random access to the entries of a WordList by std::size_t.
struct ListView {
    const WordList& list;
    std::string_view operator[](std::size_t k) const { return list[static_cast<std::int32_t>(k)]; }
};

bool isSorted(const WordList& words) {
    for (std::int32_t k = 1; k < words.size(); ++k) {
        if (words[k] < words[k - 1])
            return false;
    }
    return true;
}

}  // namespace

SolverIndex::SolverIndex() : m_nodes(1, Node{0, 0}) {}

SolverIndex::SolverIndex(const WordList& words) : m_nodes(1, Node{0, 0}) {
    m_nodes.reserve(static_cast<std::size_t>(words.size()) * 3 + 1);
    const auto count = static_cast<std::size_t>(words.size());
    if (isSorted(words)) {
        const ListView view{words};
        Builder<ListView>(view, m_nodes, m_words).build(kRoot, 0, count, 0);
    } else {
        std::vector<std::string_view> sorted;
        sorted.reserve(count);
        for (std::int32_t k = 0; k < words.size(); ++k) sorted.push_back(words[k]);
        std::sort(sorted.begin(), sorted.end());
        Builder<std::vector<std::string_view>>(sorted, m_nodes, m_words).build(kRoot, 0, count, 0);
    }
    m_nodes.shrink_to_fit();
}

/*
 * Keeps the typed text and its board spelling in step, and after each change runs a bounded
 * depth-first search for the cell chains that spell it. type(), takeBack() and startFrom() pass
 * the chain chosen before to search(). search() first extends that chain's longest start that
 * still matches, then tries every cell holding the first letter. extend() grows paths over the
 * eight neighbours, and keep() drops duplicates.
 */
#include "game/typed_entry.h"

#include <algorithm>
#include <array>

QString TypedEntry::boardSpelling(QChar typed) {
    const char16_t c = typed.unicode();
    if (c >= u'a' && c <= u'z')
        return QString(QChar(c - u'a' + u'A'));
    if (c >= u'A' && c <= u'Z')
        return QString(typed);
    switch (c) {
        case u'ä':
        case u'Ä':
            return QStringLiteral("AE");
        case u'ö':
        case u'Ö':
            return QStringLiteral("OE");
        case u'ü':
        case u'Ü':
            return QStringLiteral("UE");
        case u'ß':
        case u'ẞ':
            return QStringLiteral("SS");
        default:
            return {};
    }
}

TypedEntry::TypedEntry(const board::Letters& letters) : m_letters(letters) {}

bool TypedEntry::type(QChar typed) {
    const QString spelt = boardSpelling(typed);
    if (spelt.isEmpty())
        return false;
    // Taken before the text changes, because search() replaces m_chains.
    const std::vector<int> previous = chain();
    m_typed += typed.toUpper();
    m_spelling += spelt.toLatin1();
    search(previous);
    return true;
}

bool TypedEntry::takeBack() {
    if (m_typed.isEmpty())
        return false;
    const std::vector<int> previous = chain();
    // Chops the spelling by the length of the last typed character's spelling, so a typed Ü takes
    // off both letters UE.
    m_spelling.chop(boardSpelling(m_typed.back()).size());
    m_typed.chop(1);
    search(previous);
    return true;
}

bool TypedEntry::cycle() {
    if (m_chains.size() < 2)
        return false;
    m_chosen = (m_chosen + 1) % chainCount();
    return true;
}

void TypedEntry::clear() {
    m_typed.clear();
    m_spelling.clear();
    m_chains.clear();
    m_chosen = 0;
}

void TypedEntry::startFrom(const std::vector<int>& chain) {
    clear();
    for (int cell : chain) {
        // A cell off the board leaves nothing typed rather than a partial text.
        if (cell < board::kFirstCell || cell > board::kLastCell)
            return clear();
        const QChar letter = QLatin1Char(m_letters[static_cast<std::size_t>(cell)]);
        m_typed += letter;
        m_spelling += static_cast<char>(letter.unicode());
    }
    // The clicked chain is passed as the previous one, so when its cells spell the text it is
    // found first and chosen.
    search(chain);
}

std::vector<int> TypedEntry::chain() const {
    if (m_chains.empty())
        return {};
    return m_chains[static_cast<std::size_t>(m_chosen)];
}

void TypedEntry::keep(const std::vector<int>& chain) {
    // Needed because the pass from the previous chain and the pass over all cells can reach the
    // same chain.
    if (std::find(m_chains.begin(), m_chains.end(), chain) == m_chains.end())
        m_chains.push_back(chain);
}

void TypedEntry::extend(std::vector<int>& path, std::array<bool, 100>& used) {
    // A path as long as the spelling spells all of it, since each added cell matched the next
    // letter.
    if (path.size() == static_cast<std::size_t>(m_spelling.size())) {
        keep(path);
        return;
    }
    const char wanted = m_spelling.at(static_cast<qsizetype>(path.size()));
    const int last = path.back();
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            // Checked for each neighbour, so the bounds stop the recursion at every depth and not
            // only at the top.
            if (chainCount() >= kMaxChains || m_steps >= kMaxSteps)
                return;
            const int row = board::rowOf(last) + dr;
            const int column = board::columnOf(last) + dc;
            if (!board::onBoard(row, column))
                continue;
            const int next = board::zellindex(row, column);
            const auto at = static_cast<std::size_t>(next);
            if (used[at] || m_letters[at] != wanted)
                continue;
            ++m_steps;
            used[at] = true;
            path.push_back(next);
            extend(path, used);
            path.pop_back();
            used[at] = false;
        }
    }
}

void TypedEntry::search(const std::vector<int>& previous) {
    m_chains.clear();
    m_chosen = 0;
    m_steps = 0;
    if (m_spelling.isEmpty())
        return;
    // The longest start of the previous chain that still spells the start of the text.
    std::size_t kept = 0;
    while (kept < previous.size() && kept < static_cast<std::size_t>(m_spelling.size()) &&
           m_letters[static_cast<std::size_t>(previous[kept])] == m_spelling.at(qsizetype(kept)))
        ++kept;
    // Chains that go on from it come first, from its longest start down.
    for (std::size_t length = kept; length > 0 && m_chains.empty(); --length) {
        // Stops at the first length that yields any chain. For example, with previous cells
        // spelling HAUS and the text now HAUT, kept is 3 and the H-A-U cells are tried first.
        std::vector<int> path(previous.begin(), previous.begin() + std::ptrdiff_t(length));
        std::array<bool, 100> used{};
        for (int cell : path) used[static_cast<std::size_t>(cell)] = true;
        extend(path, used);
    }
    // Runs even when the previous chain was extended, adding other chains after it until a bound
    // is reached.
    for (int cell = board::kFirstCell; cell <= board::kLastCell; ++cell) {
        if (chainCount() >= kMaxChains || m_steps >= kMaxSteps)
            break;
        if (m_letters[static_cast<std::size_t>(cell)] != m_spelling.at(0))
            continue;
        std::vector<int> path{cell};
        std::array<bool, 100> used{};
        used[static_cast<std::size_t>(cell)] = true;
        extend(path, used);
    }
}

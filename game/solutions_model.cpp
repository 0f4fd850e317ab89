/*
 * Builds the solutions list model. setSolutions groups the solver's entries by word text, stores
 * the words alphabetically, and derives from them a longest-first index list and an entry-to-word
 * table. rebuildRows then fills m_rows, the shown rows, from the current order and filter, and
 * every row accessor, data() and press() go through m_rows by way of shown(). Order and filter
 * changes rebuild only m_rows, so indices into m_words (m_pressedWord, m_wordOfEntry) keep naming
 * the same word until the next setSolutions.
 */
#include "game/solutions_model.h"

#include <QHash>
#include <algorithm>
#include <numeric>

#include "data/word_import.h"

void SolutionsModel::setSolutions(const SolutionList& solutions) {
    beginResetModel();
    // Group the entries by word in a first pass, then order the words once.
    QHash<QString, int> byText;
    std::vector<Word> grouped;
    // Indexed by 1-based entry, so it is one longer than the list and slot 0 stays -1.
    std::vector<int> groupOfEntry(static_cast<std::size_t>(solutions.size()) + 1, -1);
    byText.reserve(solutions.size());
    for (std::int32_t k = 0; k < solutions.size(); ++k) {
        const QString text = solutions.word(k);
        auto at = byText.constFind(text);
        if (at == byText.cend()) {
            // A new text gets the next group number, so groups are numbered by first appearance;
            // words X, Y, X give groups 0, 1, 0, and group 0 holds entries 1 and 3.
            at = byText.insert(text, static_cast<int>(grouped.size()));
            grouped.push_back(Word{text, {}, false});
        }
        grouped[static_cast<std::size_t>(*at)].entries.push_back(k + 1);
        groupOfEntry[static_cast<std::size_t>(k) + 1] = *at;
    }

    std::vector<int> alphabetical(grouped.size());
    std::iota(alphabetical.begin(), alphabetical.end(), 0);
    // QString's operator< compares UTF-16 code units, which gives the character-code order.
    std::sort(alphabetical.begin(), alphabetical.end(), [&grouped](int a, int b) {
        return grouped[std::size_t(a)].text < grouped[std::size_t(b)].text;
    });
    // The groups were numbered in the first pass; newIndex maps each group number to its
    // alphabetical position, so the entry table can be rewritten to point into m_words.
    std::vector<int> newIndex(grouped.size());
    m_words.clear();
    m_words.reserve(grouped.size());
    for (int group : alphabetical) {
        newIndex[std::size_t(group)] = static_cast<int>(m_words.size());
        m_words.push_back(std::move(grouped[std::size_t(group)]));
    }
    m_wordOfEntry.assign(groupOfEntry.size(), -1);
    for (std::size_t entry = 1; entry < groupOfEntry.size(); ++entry)
        m_wordOfEntry[entry] = newIndex[std::size_t(groupOfEntry[entry])];

    m_longestFirst.resize(m_words.size());
    std::iota(m_longestFirst.begin(), m_longestFirst.end(), 0);
    // Already alphabetical, so a stable sort by length keeps equal lengths in that order.
    std::stable_sort(m_longestFirst.begin(), m_longestFirst.end(), [this](int a, int b) {
        return m_words[std::size_t(a)].text.size() > m_words[std::size_t(b)].text.size();
    });

    // Found marks and the press cycle start afresh, because the old m_words indices no longer name
    // the same words; order and filter are kept.
    m_foundCount = 0;
    m_pressedWord = -1;
    m_pressedChain = 0;
    rebuildRows();
    endResetModel();
}

// Entry 0 and entries past the end are ignored. A word already found is neither counted again nor
// repainted, so two entries of the same word count it once.
void SolutionsModel::markFound(int entry) {
    if (entry < 1 || static_cast<std::size_t>(entry) >= m_wordOfEntry.size())
        return;
    const int index = m_wordOfEntry[std::size_t(entry)];
    Word& word = m_words[std::size_t(index)];
    if (word.found)
        return;
    word.found = true;
    ++m_foundCount;
    // Linear search of the shown rows. If the filter hides the word, nothing is emitted; the word
    // shows as found once a rebuild brings it back.
    const auto at = std::find(m_rows.begin(), m_rows.end(), index);
    if (at != m_rows.end()) {
        const QModelIndex changed = this->index(static_cast<int>(at - m_rows.begin()));
        emit dataChanged(changed, changed, {FoundRole});
    }
}

QString SolutionsModel::foundText() const {
    const int words = wordCount();
    // With one word on the board, this gives "Gefunden: 0 von 1 Wort".
    return QStringLiteral("Gefunden: %1 von %2 %3")
        .arg(m_foundCount)
        .arg(words)
        .arg(words == 1 ? QStringLiteral("Wort") : QStringLiteral("Wörtern"));
}

void SolutionsModel::setOrder(Order order) {
    if (order == m_order)
        return;
    beginResetModel();
    m_order = order;
    rebuildRows();
    endResetModel();
}

// The typed text is converted before the comparison, so input that converts to the current filter
// causes no reset.
void SolutionsModel::setFilter(const QString& typed, Language language) {
    const QString converted = data::dictionarySpelling(typed, language == Language::deutsch);
    if (converted == m_filter)
        return;
    beginResetModel();
    m_filter = converted;
    rebuildRows();
    endResetModel();
}

void SolutionsModel::rebuildRows() {
    m_rows.clear();
    m_rows.reserve(m_words.size());
    // Substring match against the converted filter, which is spelt as the words are; an empty
    // filter keeps every word.
    auto take = [this](int index) {
        if (m_filter.isEmpty() || m_words[std::size_t(index)].text.contains(m_filter))
            m_rows.push_back(index);
    };
    if (m_order == Order::LongestFirst) {
        for (int index : m_longestFirst) take(index);
    } else {
        // Alphabetical order is simply the order of m_words.
        for (int index = 0; index < wordCount(); ++index) take(index);
    }
}

const SolutionsModel::Word* SolutionsModel::shown(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return nullptr;
    return &m_words[std::size_t(m_rows[std::size_t(row)])];
}

QString SolutionsModel::word(int row) const {
    const Word* w = shown(row);
    return w ? w->text : QString();
}

bool SolutionsModel::isFound(int row) const {
    const Word* w = shown(row);
    return w && w->found;
}

int SolutionsModel::pathCount(int row) const {
    const Word* w = shown(row);
    return w ? static_cast<int>(w->entries.size()) : 0;
}

int SolutionsModel::rowOf(const QString& word) const {
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (m_words[std::size_t(m_rows[row])].text == word)
            return static_cast<int>(row);
    }
    return -1;
}

// A word with entries 4 and 9 gives 4, then 9, then 4 again. entries is never empty, since every
// word is created together with its first entry, so the modulo is defined. m_pressedWord is an
// m_words index, so the cycle survives reordering and filtering.
int SolutionsModel::press(int row) {
    if (!shown(row))
        return 0;
    const int index = m_rows[std::size_t(row)];
    const Word& word = m_words[std::size_t(index)];
    if (index == m_pressedWord) {
        m_pressedChain = (m_pressedChain + 1) % word.entries.size();
    } else {
        m_pressedWord = index;
        m_pressedChain = 0;
    }
    return word.entries[m_pressedChain];
}

int SolutionsModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant SolutionsModel::data(const QModelIndex& index, int role) const {
    const Word* w = index.isValid() ? shown(index.row()) : nullptr;
    if (!w)
        return {};
    switch (role) {
        case Qt::DisplayRole:
            return w->text;
        case FoundRole:
            return w->found;
        case PathCountRole:
            return static_cast<int>(w->entries.size());
        case Qt::ToolTipRole:
            // The tooltip appears only when more than one chain spells the word.
            if (w->entries.size() > 1) {
                return QStringLiteral(
                           "%1 Wege auf dem Brett: ein weiterer Klick zeigt den nächsten")
                    .arg(w->entries.size());
            }
            return {};
        default:
            return {};
    }
}

QVariant SolutionsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("Die Lösungen");
    return {};
}

#pragma once

#include <QAbstractListModel>
#include <QString>
#include <vector>

#include "game/mdl_prosuche.h"
#include "state/mdl_variable.h"

// The solutions list shown after a turn: every word of the board once, however many chains
// spell it, with the words the player found marked. The rows can be ordered alphabetically
// (by character code; the words are A-Z) or longest first (equal lengths alphabetically), and
// filtered to the words that contain a typed text.
//
// The solver's list (loesungen) is not touched: each word keeps the numbers of its solution
// entries (1-based, as in loesungen, in solver order), and a press on a row hands out the entry
// whose chain to draw. Pressing the same word again hands out its next chain.
//
// Changing the solutions, the order or the filter resets the model (the rows are rebuilt in one
// go, which stays well under a frame for thousands of words); marking a word found changes only
// its row.
class SolutionsModel : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Role {
        FoundRole = Qt::UserRole + 1,  // bool: the player found the word
        PathCountRole,                 // int: the chains on the board that spell it
    };
    enum class Order { Alphabetical, LongestFirst };

    using QAbstractListModel::QAbstractListModel;

    // The board's solutions in solver order (solution k is entry k + 1). Nothing is found yet;
    // order and filter stay as they were.
    void setSolutions(const SolutionList& solutions);
    // The player found solution entry (1-based): its word counts as found. Entries that do not
    // exist change nothing.
    void markFound(int entry);

    // Different words on the board, and how many of them the player found.
    int wordCount() const { return static_cast<int>(m_words.size()); }
    int foundCount() const { return m_foundCount; }
    // "Gefunden: X von Y Wörtern" ("Wort" when the board holds exactly one).
    QString foundText() const;

    void setOrder(Order order);
    Order order() const { return m_order; }
    // Shows only the words that contain typed, converted as the dictionary stores words: upper
    // case, and for German Ä, Ö, Ü and ß spelt out (data::dictionarySpelling). An empty text
    // shows every word.
    void setFilter(const QString& typed, Language language);
    // The filter as converted; empty when none.
    const QString& filter() const { return m_filter; }

    // The shown rows (0-based), in the current order and filter. Rows that do not exist give
    // an empty word, false and 0.
    QString word(int row) const;
    bool isFound(int row) const;
    int pathCount(int row) const;
    // The row showing word, or -1 when it is not shown.
    int rowOf(const QString& word) const;

    // A press on row: the solution entry whose chain to draw. The first press on a word gives
    // its first chain in solver order; pressing the same word again (whatever happened to
    // order and filter in between) gives its next chain, and after the last the first again. A
    // press on another word starts that word at its first chain. 0 for a row that does not
    // exist.
    int press(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    struct Word {
        QString text;
        std::vector<int> entries;  // solution entries spelling it, in solver order
        bool found = false;
    };
    // The word shown in row, or nullptr.
    const Word* shown(int row) const;
    // Rebuilds the shown rows from order and filter (inside a model reset).
    void rebuildRows();

    std::vector<Word> m_words;        // alphabetical
    std::vector<int> m_longestFirst;  // indices into m_words
    std::vector<int> m_wordOfEntry;   // entry -> index into m_words; entry 0: -1
    std::vector<int> m_rows;          // shown rows: indices into m_words
    Order m_order = Order::Alphabetical;
    QString m_filter;
    int m_foundCount = 0;
    int m_pressedWord = -1;  // the word pressed last, and its chain shown
    std::size_t m_pressedChain = 0;
};

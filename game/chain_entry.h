#pragma once

#include <QString>

#include "game/board.h"
#include "game/selection.h"
#include "game/typed_entry.h"

// The chain a player builds on a board, by clicking cells and by typing: the Selection (path,
// word, cell looks) and the TypedEntry that drives it while letters are typed. Every board that
// is played, the hot-seat board and a pupil's board in a class lesson, builds its chain here, so
// both follow the same keys.
//
// Typed entry: the typed text is shown in the word field and its chosen chain as the selection,
// built cell by cell as clicks build it, so that a check judges it exactly as it judges a clicked
// chain. A text that no chain spells leaves nothing selected (wordOffBoard), without any message.
// A click on a cell and a clearing end the typing; a letter typed after clicks extends the
// clicked chain.
class ChainEntry {
  public:
    // A key press as the keyboard reports it: its virtual-key code, the text it types and
    // whether Ctrl is held.
    struct Key {
        int code = 0;
        QString text;
        bool control = false;
    };
    // What a key press asks of the board's owner.
    enum class Action {
        None,     // nothing changed
        Changed,  // the chain, the word or the typed text changed: draw them again
        Check,    // check (submit) the selection as it stands
    };

    // letters: the board's letters; path: the selection path. Both must outlive the entry.
    ChainEntry(const board::Letters& letters, QString& path);

    // A click on cell 10..99: true when the selection changed (a click on an earlier cell of
    // the chain, or on a locked board, changes nothing).
    bool click(int cell);
    // Appends a typed letter; false for a character without a board spelling or on a locked
    // board.
    bool type(QChar letter);
    bool takeBack();
    // The next chain that spells the typed text; false with fewer than two.
    bool cycle();
    // Nothing selected and nothing typed.
    void clear();

    // A key press besides the board's cell cursor:
    //   - A letter (A..Z, Ä, Ö, Ü, ß in either case) is typed. The check and clear keys are
    //     letters too (P and L by default); such a letter is typed while typing goes on or
    //     while nothing is selected, and acts as its shortcut while a chain made by clicks is
    //     selected. With Ctrl held a shortcut always acts as the shortcut, and nothing is typed.
    //   - Return checks: the typed chain, or a chain made by clicks. Backspace takes back the
    //     last typed letter, or the last clicked cell. Tab chooses the next chain that spells
    //     the typed text. Escape clears the selection.
    //   - A shortcut key that is no letter (F2, Return, ...) always acts as its shortcut; the
    //     check key leaves a typed text that is not on the board unchecked, as Return does.
    //   - Any other key, or any key on a locked board: nothing.
    // The clear key and Escape clear here and report Changed.
    Action press(const Key& key, int checkKey, int clearKey);

    // Something can be checked: a typed text some chain spells, or a clicked chain.
    bool checkable() const;
    // The word field: the typed text while typing, else the selection's word.
    QString word() const;
    // The typed text is spelt by no chain of the board.
    bool wordOffBoard() const { return m_typed.typing() && !m_typed.onBoard(); }

    Selection& selection() { return m_selection; }
    const Selection& selection() const { return m_selection; }
    const TypedEntry& typed() const { return m_typed; }
    bool locked() const { return m_selection.locked(); }

  private:
    QString letterOf(int cell) const;
    // Draws the typed entry's chosen chain as the selection.
    void showTyped();
    Action shortcut(int code, int checkKey, int clearKey);

    const board::Letters& m_letters;
    Selection m_selection;
    TypedEntry m_typed;
};

#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "game/board.h"
#include "game/chain_entry.h"
#include "game/feedback.h"
#include "game/mdl_prosuche.h"
#include "game/reveal.h"
#include "game/selection.h"
#include "game/turn_clock.h"
#include "game/typed_entry.h"
#include "game/word_check.h"
#include "state/mdl_variable.h"

class BoardDealer;
class RandomSource;
class SolverIndex;

// Caption of the next-player button after a turn: "Nächster Spieler: " and the name of the
// current player (who plays next once the clock has advanced), or "Zur Siegerehrung" after the
// last turn of the game.
QString nextPlayerCaption(const mdl_variable& state, bool gameOver);

// One player's turn on one board: the rules of the board screen, without any widget.
//
// The turn starts when the board loads (open), gets its letters (deal) and its solutions
// (solve), plays the two-second shuffle show (shuffle, endShuffle), and is then played: cell
// clicks build the selection, checks judge it and score, the clock counts the time down. At
// time-up the points are stored, the next player or round is chosen and the board is locked with
// all solutions shown (zug_beenden); a "Freeplay!" turn has no clock and ends in two clicks on
// "Freeplay beenden". Once the turn is over a pressed solution is drawn on the board cell by cell,
// and the board's number and the worksheet are offered.
//
// Every operation reports what changed as an Outcome, which the board screen draws; the screen
// itself decides nothing. The turn works on the shared state: the current word, the submitted
// chains, the solutions, brett and the players' progress.
class Turn {
  public:
    using Lookup = WordCheck::Lookup;

    // A timer of the board: left as it is, started (from the beginning) or stopped.
    enum class Timer { Keep, Start, Stop };

    // The remaining time beside the time bar, in large digits: its text and whether it is red.
    struct Countdown {
        QString text;         // "0:23"
        bool urgent = false;  // red: the last five seconds
        bool operator==(const Countdown&) const = default;
    };

    // What the board shows when it has loaded, before its letters are dealt.
    struct Opening {
        QString name;                        // the current player's name
        QString round;                       // the round number
        QString points;                      // the player's stored points
        QString picture;                     // the companion picture file; empty: none
        QString minuten;                     // the clock's start, minutes
        QString sekunden;                    // the clock's start, seconds
        bool freeplay = false;               // "Freeplay beenden" shown, no time bar
        std::optional<Countdown> countdown;  // the clock's start; none in "Freeplay!" mode
    };

    // What an operation changed. Fields left empty did not change.
    struct Outcome {
        bool letters = false;         // every cell's caption: see shownLetter()
        bool looks = false;           // every cell's look: see look()
        std::optional<QString> word;  // the word field
        // With word: the typed text is spelt by no chain of the board (shown in the "not on
        // the board" colour). False for every other word.
        bool wordOffBoard = false;
        std::optional<QString> foundWord;        // appended to the found words
        std::vector<int> markFound;              // solution items (1-based) to show as found
        std::optional<QString> points;           // the score shown
        std::optional<QString> message;          // the feedback message; empty: cleared
        std::optional<QString> feedbackSeconds;  // seconds the message has been shown
        Timer feedback = Timer::Keep;            // the feedback display's timer (1000 ms)
        Timer clock = Timer::Keep;               // the turn clock (100 ms)
        Timer reveal = Timer::Keep;              // the drawing of a solution (400 ms)
        std::optional<double> barWidth;          // the time bar, in twips
        std::optional<QString> minuten;          // remaining minutes
        std::optional<QString> sekunden;         // remaining seconds
        std::optional<Countdown> countdown;      // the remaining time in large digits
        std::optional<bool> barVisible;          // the time bar and the remaining time
        std::optional<bool> playButtons;         // "Wort überprüfen" and "Zurücksetzen" shown
        std::optional<bool> nextPlayerVisible;
        std::optional<QString> nextPlayerCaption;
        bool showSolutions = false;           // the solutions list replaces the found words
        std::optional<QString> boardCaption;  // "Brett-Nr. 48213", shown once the turn is over
        std::optional<bool> worksheetButton;  // "Arbeitsblatt drucken" shown
        bool askFreeplayEnd = false;          // ask before leaving the "Freeplay!" board
        bool leaveToMenu = false;             // the "Freeplay!" board is left for the main menu
    };

    // state, random and dealer must outlive the turn.
    Turn(mdl_variable& state, RandomSource& random, BoardDealer& dealer);

    // The board has loaded: the "Freeplay!" click count starts again, the random source is
    // seeded, the score starts from the player's stored points and the clock (none in
    // "Freeplay!" mode) from minuten and sekunden; balkenschritt is computed for the bar's full
    // width.
    Opening open();

    // Deals the next board of the game (see mdl_variable::dealBoard; a board without a chosen
    // number gets a fresh five-digit number from the random source) in the chosen language and
    // fixes its letters in brett. The letters do not change again during the turn; the shuffle
    // show only changes what is shown.
    Outcome deal();
    // Every word of index that can be traced on the board: loesungen gets their paths after its
    // empty entry 0, in solver order; the list is returned for the solutions list.
    SolutionList solve(const SolverIndex& index);

    // One pass of the shuffle show: random letters over the board.
    Outcome shuffle();
    // The end of the shuffle show: the board's letters again; the clock starts unless in
    // "Freeplay!" mode.
    Outcome endShuffle();

    // A click on cell 10..99 (ignored once the turn is over).
    Outcome clickCell(int cell);
    // Checks the selection: a repeat, a wrong word or an accepted one that scores; the selection
    // is cleared afterwards. lookup says whether the dictionary holds a word.
    Outcome check(const Lookup& lookup);
    // Clears the selection.
    Outcome clearSelection();
    // A key press with its virtual-key code: the check key checks, the clear key clears; nothing
    // once the turn is over.
    Outcome key(int code, const Lookup& lookup);
    // One second of the feedback display; the fifth clears the message.
    Outcome feedbackTick();

    // A key press on the board as the keyboard reports it: its virtual-key code, the text it
    // types and whether Ctrl is held. Besides the shortcut keys (key()) the board can be played
    // by typing:
    //   - A letter (A..Z, Ä, Ö, Ü, ß in either case) is typed (typeLetter). The check and clear
    //     keys are letters too (P and L by default); such a letter is typed while typing goes on
    //     or while nothing is selected, and acts as its shortcut while a chain made by clicks is
    //     selected. With Ctrl held a shortcut always acts as the shortcut, and nothing is typed.
    //   - Return checks: the typed chain (checkTyped) or a chain made by clicks. Backspace takes
    //     back the last typed letter, or the last clicked cell. Tab chooses the next chain that
    //     spells the typed text. Escape clears the selection.
    //   - A shortcut key that is no letter (F2, Return, ...) always acts as its shortcut; the
    //     check key leaves a typed text that is not on the board unchecked, as Return does.
    //   - Any other key: nothing. Once the turn is over, nothing at all.
    struct KeyPress {
        int code = 0;  // virtual-key code
        QString text;  // what the key types; empty for keys that type nothing
        bool control = false;
    };
    Outcome press(const KeyPress& key, const Lookup& lookup);

    // Typed entry. The typed text is shown in the word field and its chosen chain as the
    // selection, built cell by cell as clicks build it, so that a check judges it exactly as it
    // judges clicked chains. A text that no chain spells leaves nothing selected and is shown in
    // the "not on the board" colour, without any message or sound. A click on a cell, a check
    // and a clearing end the typing.
    Outcome typeLetter(QChar letter);
    Outcome takeBackTyped();
    Outcome cycleChain();
    // Checks the typed chain; a typed text that is not on the board is not checked (nothing
    // changes, so it can be corrected).
    Outcome checkTyped(const Lookup& lookup);
    bool typing() const { return m_entry.typed().typing(); }
    const TypedEntry& typed() const { return m_entry.typed(); }

    // One tenth of a second of the clock; time-up ends the turn (points stored, next player).
    // Nothing before open(), in "Freeplay!" mode or once the turn is over.
    Outcome clockTick();
    // "Freeplay beenden": the first click ends the turn without storing points; later clicks
    // ask (askFreeplayEnd) before confirmFreeplayEnd.
    Outcome endFreeplay();
    // The player confirmed leaving the "Freeplay!" board: the turn's lists are emptied.
    Outcome confirmFreeplayEnd();

    // Shows solution entry (1-based, into loesungen): the board is cleared and the chain drawn
    // cell by cell. Entries that do not exist change nothing.
    Outcome showSolution(int entry);
    // Draws the next cell of the chosen solution; after the last one the drawing stops.
    Outcome revealTick();

    bool zug_beendet() const { return m_entry.locked(); }
    bool spiel_vorbei() const { return m_spielVorbei; }
    // The board's letter in cell 10..99.
    char letter(int cell) const { return m_letters[static_cast<std::size_t>(cell)]; }
    const board::Letters& letters() const { return m_letters; }
    // The number of the board dealt (0 before deal()).
    std::uint32_t boardNumber() const { return m_boardNumber; }
    Language language() const;
    // The letter shown in a cell (during the shuffle show a random one).
    char shownLetter(int cell) const { return m_shown[static_cast<std::size_t>(cell)]; }
    CellLook look(int cell) const { return m_entry.selection().look(cell); }
    const Selection& selection() const { return m_entry.selection(); }

  private:
    // The end of the turn: next-player button, solutions shown, board locked, play buttons
    // hidden, every cell at rest. The word and the path stay.
    void zug_beenden(Outcome& outcome);
    void startFeedback(Outcome& outcome, int art);
    void clear(Outcome& outcome);
    // The selection's looks and the word field as the chain entry has them now.
    void showEntry(Outcome& outcome);

    mdl_variable& m_state;
    RandomSource& m_random;
    BoardDealer& m_dealer;
    board::Letters m_letters{};
    board::Letters m_shown{};
    ChainEntry m_entry;
    Reveal m_reveal;
    FeedbackPeriod m_feedback;
    std::optional<WordCheck> m_check;
    std::optional<TurnClock> m_clock;
    bool m_spielVorbei = false;
    std::uint32_t m_boardNumber = 0;
};

#pragma once

#include <QSet>
#include <QString>
#include <functional>
#include <vector>

struct mdl_variable;

// The judgement of a submitted chain and the score of the turn.
//
// A chain (its selection path) that was already submitted in this turn is refused as a repeat,
// whatever its word; the empty selection always counts as a repeat. Any other chain is recorded
// as submitted before its word is looked up, so a wrong chain given again is a repeat too. A word
// found in the dictionary is accepted and scores; duplicates are judged by chain, so the same word
// along a different chain scores again, unless the game's rule "each word once"
// (mdl_variable::eachWordOnce) is on: then a word accepted before in this turn counts as a
// repeat along any chain and scores nothing.
class WordCheck {
  public:
    enum class Outcome { Right = 1, Wrong = 2, Repeated = 3 };  // the feedback kinds

    struct Result {
        Outcome outcome = Outcome::Repeated;
        // Solution entries (1-based, into loesungen) whose path is the checked chain; their items
        // are marked as found. Empty when the accepted chain is not among the solutions.
        std::vector<int> solutions;
        // Whether a feedback message is shown. An accepted chain that is not among the solutions
        // scores without a message.
        bool feedback = false;
        int award = 0;  // points added to the shown score
    };

    // True when word stands in the dictionary.
    using Lookup = std::function<bool(const QString& word)>;

    // Starts a turn for the current player of state: no checks yet, the shown score is the
    // player's stored points.
    explicit WordCheck(mdl_variable& state);

    // Judges the chain state.aktuelles_wort spelling word. Appends the chain to
    // state.gepruefte_woerter; adds the award to the shown score. Does not clear the selection.
    Result check(const QString& word, const Lookup& inDictionary);

    // Checks made in this turn, refused ones included.
    int gepruefte_anzahl() const { return m_gepruefteAnzahl; }
    // The score shown on the board, as decimal text.
    const QString& punkte() const { return m_points; }
    // Stores the shown score as the current player's points.
    void punktevergabe();

    // The award for an accepted word at award tier punktestufe: 10 below 5, 20 at 5, 30 at 6,
    // 50 at 7, 110 from 8 on. The tier is reset after every check and nothing raises it, so every
    // accepted word scores 10.
    static int award(int punktestufe);

  private:
    mdl_variable& m_state;
    int m_gepruefteAnzahl = 0;
    QString m_points;
    QSet<QString> m_accepted;  // words accepted in this turn
};

// What a key press on the board does. The key code alone is compared (Shift, Ctrl and Alt are
// ignored): the check key checks, the clear key clears, and when both hold the same code the
// check wins. Once the turn is over (zug_beendet) the keys do nothing: a check then would change
// points that were already stored.
enum class KeyAction { None, Check, Clear };
KeyAction keyAction(int keyCode, int checkKey, int clearKey, bool turnOver);

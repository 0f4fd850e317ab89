#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// The language of the letters and of the dictionary.
enum class Language { deutsch, english };

// The language a text names: exactly "deutsch" (case-sensitive) is German; every other text,
// "Deutsch" and the empty text included, is English. The one place where text becomes a
// language.
Language languageFromText(const QString& text);
// The base name of the language's dictionary file ("deutsch", "english"; the file adds ".mdb").
QString dictionaryName(Language language);

// A player's name as the screens show it: control characters (C0, DEL, C1) and the invisible
// characters that change the writing direction (embeddings, overrides, isolates and marks) are
// taken out, so that a name from a settings file or a paste can neither beep, colour a terminal
// nor turn the text around it backwards. Everything else stays as typed.
QString cleanPlayerName(const QString& name);

// Which shortcut the key capture is assigning: none yet, the check key or the clear key.
enum class KeyMode { none, pruefe, loesche };

// The limits of a game.
namespace limits {
inline constexpr int kMaxPlayers = 4;  // spieleranzahl 1..4, player rows 1..4
inline constexpr int kMaxRounds = 10;  // rundenzahl 1..10
inline constexpr int kFreeplay = 6;    // the zeitwahl of "Freeplay!": no clock
// The largest board number a player can type: nine digits.
inline constexpr std::uint32_t kMaxBoardNumber = 999'999'999;
}  // namespace limits

// How a class plays a game, chosen on the settings screen with the round time and the rounds.
struct GameRules {
    // The number of the game's first board; the k-th board of the game is firstBoard + k - 1
    // (after kMaxBoardNumber comes 0), so every computer given the same number deals the same
    // boards in the same order. None: a fresh random number for every board.
    std::optional<std::uint32_t> firstBoard;
    // A word scores once per turn: another chain of a word already found counts as a repeat.
    // Off: every new chain of a word scores again.
    bool eachWordOnce = false;
    bool operator==(const GameRules&) const = default;
};

// Everything chosen on the settings screen for a game: what its next visit offers again.
struct GameSetup {
    Language sprache = Language::deutsch;
    int spieleranzahl = 1;  // 1..kMaxPlayers
    int zeitwahl = 0;       // 0..kFreeplay
    int rundenzahl = 1;     // 1..kMaxRounds
    // Players 1..kMaxPlayers in the order they were entered (the ceremony reorders the player
    // table, not these).
    std::array<QString, limits::kMaxPlayers> names;
    GameRules rules;

    // The setup as the settings screen's controls can show it: a value outside its range (from
    // a damaged preferences file) is taken as the first visit's (1 player, 00:30, 1 round, no
    // board number), "Freeplay!" has one player and one round, and the names are cleaned
    // (cleanPlayerName).
    GameSetup normalized() const;
    bool operator==(const GameSetup&) const = default;
};

// One player's row of the player table: name, points as decimal text, companion picture file.
struct PlayerRow {
    QString name;    // field 1
    QString punkte;  // field 2, for example "120"
    QString bild;    // field 3, "0.jpg" .. "4.jpg"
};
// Rows 1..kMaxPlayers; row 0 is never used.
using PlayerTable = std::array<PlayerRow, limits::kMaxPlayers + 1>;

// The game state shared by all screens. One object lives for the whole run; the application
// object owns it and hands it to every screen by reference. Everything starts as zero, false or
// empty and is never saved itself; only the settings screen's remembered setup is kept in the
// preferences for the next start (setup/settings_memory.h). Counts and points are 32-bit: a
// 356,000-word dictionary and boards with tens of thousands of solutions must fit.
//
// Readers look the values up by name. Screens change them only through the named operations at
// the end; the board's own rules (game/turn.h) keep the per-turn lists.
struct mdl_variable {
    // Game setup, chosen on the settings screen.
    Language sprache = Language::deutsch;
    int spieleranzahl = 0;                          // 1..kMaxPlayers
    int rundenzahl = 0;                             // 1..kMaxRounds
    int zeitwahl = 0;                               // 0..5 timed, kFreeplay = "Freeplay!"
    int minuten = 0;                                // clock start, minutes
    int sekunden = 0;                               // clock start, seconds
    std::optional<std::uint32_t> firstBoardNumber;  // see GameRules::firstBoard
    bool eachWordOnce = false;                      // see GameRules::eachWordOnce
    // What the settings screen offers on its next visit: the choices with which the settings
    // were last left (a game started, or back to the menu), or those kept from an earlier run.
    // The first visit's defaults until then. Always normalized.
    GameSetup rememberedSetup;

    // Players and progress.
    PlayerTable spieler;
    int aktueller_spieler = 0;      // 1..spieleranzahl
    int aktuelle_runde = 0;         // from 1; rundenzahl + 1 once the last round is over
    bool spiel_beendet = false;     // a finished game's results still wait for the highscore list
    std::uint32_t boardsDealt = 0;  // boards dealt since the game started
    std::uint32_t boardNumber = 0;  // the number of the board dealt last

    // The current turn; emptied between turns.
    QString aktuelles_wort;                    // selection path: "45 46 57 "
    QStringList gepruefte_woerter{QString()};  // submitted paths; entry 0 stays empty
    // Solution paths in solver order; entry 0 stays empty, entry k belongs to the k-th item of
    // the solutions list.
    QStringList loesungen{QString()};
    // The number of solutions: the entries of loesungen after entry 0.
    std::int32_t loesungen_anzahl() const;
    int punktestufe = 0;
    // Letters of the current board by column 0..9 and row 0..9 (row 0 unused): brett[c][r].
    std::array<std::array<QString, 10>, 10> brett;
    double balkenschritt = 0.0;  // twips taken off the time bar every tenth of a second
    int freeplay_klicks = 0;

    // Shortcut keys (virtual-key codes) and the editor password.
    int taste_pruefen = 0;   // P once the main menu has loaded
    int taste_loeschen = 0;  // L once the main menu has loaded
    KeyMode tastenmodus = KeyMode::none;
    QString tastenname;  // display name of the key captured last
    QString kennwort;    // the editor's password record, read when the main menu loads

    // ---- Named operations ----

    // The main menu has loaded (once per run): shortcut keys P and L, no finished game waiting,
    // and the editor's password record.
    void menuLoaded(const QString& passwordRecord);

    // The settings screen has loaded: German, one player, the clock at 0:30, round 1.
    void settingsLoaded();
    // Choices on the settings screen. A count outside 1..kMaxPlayers is brought into it.
    void choosePlayerCount(int count);
    void chooseLanguage(Language language);
    void chooseKeyMode(KeyMode mode);
    // The settings screen keeps setup (normalized) for its next visit.
    void rememberSetup(const GameSetup& setup);
    // "Spiel starten": the round time of choice zeitwahl (for "Freeplay!" only zeitwahl; the
    // clock keeps its start), the rounds, the four names (cleaned), player 1 to begin, every
    // player's points "0", the game's rules, and no board dealt yet. A choice outside the
    // round-time table changes no round time.
    void startGame(int choice, int rounds, const std::array<QString, limits::kMaxPlayers>& names,
                   const GameRules& rules);

    // Player number player (1..kMaxPlayers) took the companion whose picture file is picture.
    void chooseCompanion(int player, const QString& picture);

    // The key capture assigns code to the shortcut of tastenmodus (pruefe: the check key, any
    // other mode: the clear key). When the other shortcut had the same code it loses it (code
    // 0); returns true then.
    bool assignShortcut(int code);
    // The key capture has ended; name is the display name of the key taken.
    void keyCaptured(const QString& name);

    // A new board is dealt: its number becomes boardNumber and is returned. With a chosen first
    // number N the k-th board of the game is N + k - 1, counting on past
    // limits::kMaxBoardNumber from 0 again, so that every board a game reaches can be typed in
    // and printed again; without one it is randomNumber.
    std::uint32_t dealBoard(std::uint32_t randomNumber);

    // Stores the turn's points as the current player's points.
    void storePoints(const QString& points);
    // Time is up for the current player: on to the next player, or to player 1 of the next
    // round after the last player. Returns true when that was the last player of the last round
    // (aktuelle_runde is then rundenzahl + 1).
    bool advancePlayer();
    // The reload between turns, and leaving a "Freeplay!" board: one empty entry each in
    // loesungen and gepruefte_woerter, no current word, award tier 0.
    void clearTurnData();
    // The last round is over (aktuelle_runde is rundenzahl + 1).
    bool gameOver() const;
    // The game is over and its results wait for the highscore list.
    void endGame();
    // The highscore list has entered the finished game's results.
    void resultsEntered();
    // "Spiel neustarten": no solutions, award tier 0, round 1, every player's points "0"; names
    // and pictures stay.
    void restartGame();
};

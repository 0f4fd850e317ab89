/*
 * Implements the operations on the shared game state and the setup helpers beside it. Each
 * operation changes only the fields it names. The per-turn operations rely on what startGame() and
 * the settings screen set: rundenzahl, spieleranzahl and aktueller_spieler. advancePlayer()
 * reports when the last round has ended. Player rows are indexed from 1; each access to spieler
 * either runs over 1..kMaxPlayers or is checked with isPlayer().
 */
#include "state/mdl_variable.h"

#include <algorithm>

#include "data/schema.h"
#include "setup/virtual_keys.h"
#include "state/round_times.h"

// Only an exact match is German, so "deutsch " with a trailing space is English.
Language languageFromText(const QString& text) {
    return text == QLatin1String(data::schema::kDeutsch) ? Language::deutsch : Language::english;
}

QString dictionaryName(Language language) {
    return QLatin1String(language == Language::deutsch ? data::schema::kDeutsch
                                                       : data::schema::kEnglish);
}

// Works one UTF-16 unit at a time. Characters outside the Basic Multilingual Plane arrive as
// surrogate units in 0xD800..0xDFFF, which neither test catches, so they are kept.
QString cleanPlayerName(const QString& name) {
    QString clean;
    clean.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // C0 lies below 0x20, tab and newline included; DEL is 0x7f, and C1 is 0x80..0x9f.
        const bool control = u < 0x20 || (u >= 0x7f && u <= 0x9f);
        // 0x202a..0x202e are the embeddings, overrides and their pop; 0x2066..0x2069 are the
        // isolates; 0x200e, 0x200f and 0x061c are the direction marks.
        const bool direction = (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069) ||
                               u == 0x200e || u == 0x200f || u == 0x061c;
        if (!control && !direction)
            clean.append(c);
    }
    return clean;
}

namespace {
// Valid player numbers are 1..kMaxPlayers; row 0 of the table is excluded.
bool isPlayer(int number) {
    return number >= 1 && number <= limits::kMaxPlayers;
}
}  // namespace

// Each field is checked on its own against the first visit's value, and the "Freeplay!" rule runs
// after these repairs. So an out-of-range zeitwahl of 9 becomes 0 and keeps its player count,
// while zeitwahl 6 with 3 players gives 1 player and 1 round.
GameSetup GameSetup::normalized() const {
    const GameSetup first;
    GameSetup s = *this;
    if (!isPlayer(s.spieleranzahl))
        s.spieleranzahl = first.spieleranzahl;
    if (s.zeitwahl < 0 || s.zeitwahl > limits::kFreeplay)
        s.zeitwahl = first.zeitwahl;
    if (s.rundenzahl < 1 || s.rundenzahl > limits::kMaxRounds)
        s.rundenzahl = first.rundenzahl;
    // A number above the nine-digit limit is dropped, not clamped.
    if (s.rules.firstBoard && *s.rules.firstBoard > limits::kMaxBoardNumber)
        s.rules.firstBoard.reset();
    for (QString& name : s.names) name = cleanPlayerName(name);
    if (s.zeitwahl == limits::kFreeplay) {
        s.spieleranzahl = 1;
        s.rundenzahl = 1;
    }
    return s;
}

// Entry 0 is a placeholder, so the count is size − 1. An empty list gives 0, not −1.
std::int32_t mdl_variable::loesungen_anzahl() const {
    return std::max<std::int32_t>(0, static_cast<std::int32_t>(loesungen.size()) - 1);
}

void mdl_variable::menuLoaded(const QString& passwordRecord) {
    kennwort = passwordRecord;
    taste_pruefen = vk::kP;
    spiel_beendet = false;
    taste_loeschen = vk::kL;
}

void mdl_variable::settingsLoaded() {
    sprache = Language::deutsch;
    minuten = 0;
    sekunden = 30;
    aktuelle_runde = 1;
    spieleranzahl = 1;
}

// Out-of-range counts are clamped: 0 becomes 1, and 7 becomes 4.
void mdl_variable::choosePlayerCount(int count) {
    spieleranzahl = std::clamp(count, 1, limits::kMaxPlayers);
}

void mdl_variable::chooseLanguage(Language language) {
    sprache = language;
}

void mdl_variable::chooseKeyMode(KeyMode mode) {
    tastenmodus = mode;
}

void mdl_variable::rememberSetup(const GameSetup& setup) {
    rememberedSetup = setup.normalized();
}

void mdl_variable::startGame(int choice, int rounds,
                             const std::array<QString, limits::kMaxPlayers>& names,
                             const GameRules& rules) {
    // A choice outside 0..kFreeplay leaves zeitwahl and the clock start unchanged. "Freeplay!"
    // sets only zeitwahl.
    if (choice >= 0 && choice <= limits::kFreeplay) {
        zeitwahl = choice;
        if (choice != limits::kFreeplay) {
            minuten = round_times::kChoices[static_cast<std::size_t>(choice)].minuten;
            sekunden = round_times::kChoices[static_cast<std::size_t>(choice)].sekunden;
        }
    }
    // rounds is stored as given.
    rundenzahl = rounds;
    // names[i − 1] fills row i; row 0 is left untouched.
    for (int i = 1; i <= limits::kMaxPlayers; ++i) {
        spieler[static_cast<std::size_t>(i)].name =
            cleanPlayerName(names[static_cast<std::size_t>(i - 1)]);
    }
    aktueller_spieler = 1;
    for (int i = 1; i <= limits::kMaxPlayers; ++i) {
        spieler[static_cast<std::size_t>(i)].punkte = QStringLiteral("0");
    }
    firstBoardNumber = rules.firstBoard;
    eachWordOnce = rules.eachWordOnce;
    // With boardsDealt at 0, the game's first dealBoard() deals firstBoard itself.
    boardsDealt = 0;
    boardNumber = 0;
}

void mdl_variable::chooseCompanion(int player, const QString& picture) {
    if (isPlayer(player))
        spieler[static_cast<std::size_t>(player)].bild = picture;
}

// Example: in pruefe mode with the clear key on L (76), assigning 76 sets the check key to 76 and
// the clear key to 0, and returns true.
bool mdl_variable::assignShortcut(int code) {
    if (tastenmodus == KeyMode::pruefe) {
        taste_pruefen = code;
        if (code == taste_loeschen) {
            taste_loeschen = vk::kNone;
            return true;
        }
        return false;
    }
    taste_loeschen = code;
    if (code == taste_pruefen) {
        taste_pruefen = vk::kNone;
        return true;
    }
    return false;
}

void mdl_variable::keyCaptured(const QString& name) {
    tastenname = name;
}

std::uint32_t mdl_variable::dealBoard(std::uint32_t randomNumber) {
    if (firstBoardNumber) {
        // The sum is formed in 64 bits, so it cannot overflow before the modulo. With a first
        // board of 999,999,998 and boardsDealt at 3, the result is 1,000,000,001 % 1,000,000,000 =
        // 1.
        const std::uint64_t span = std::uint64_t{limits::kMaxBoardNumber} + 1;
        boardNumber =
            static_cast<std::uint32_t>((std::uint64_t{*firstBoardNumber} + boardsDealt) % span);
    } else {
        boardNumber = randomNumber;
    }
    // The counter moves on for random boards too, so it counts every board of the game.
    ++boardsDealt;
    return boardNumber;
}

void mdl_variable::storePoints(const QString& points) {
    if (isPlayer(aktueller_spieler))
        spieler[static_cast<std::size_t>(aktueller_spieler)].punkte = points;
}

// Example with 2 players and 3 rounds: after player 2 in round 3, player 1 is current and the
// round becomes 4, so gameOver() returns true.
bool mdl_variable::advancePlayer() {
    if (aktueller_spieler >= spieleranzahl) {
        aktueller_spieler = 1;
        ++aktuelle_runde;
        return gameOver();
    }
    ++aktueller_spieler;
    return false;
}

void mdl_variable::clearTurnData() {
    // The single empty entry keeps index k aligned with the k-th solution or submitted path.
    loesungen = QStringList{QString()};
    gepruefte_woerter = QStringList{QString()};
    aktuelles_wort.clear();
    punktestufe = 0;
}

bool mdl_variable::gameOver() const {
    // Exact equality: the result is true only in the state advancePlayer() reaches after the last
    // player of the last round.
    return aktuelle_runde == rundenzahl + 1;
}

void mdl_variable::endGame() {
    spiel_beendet = true;
}

void mdl_variable::resultsEntered() {
    spiel_beendet = false;
}

// Leaves aktueller_spieler, the current word and gepruefte_woerter as they are.
void mdl_variable::restartGame() {
    loesungen = QStringList{QString()};
    punktestufe = 0;
    aktuelle_runde = 1;
    for (int i = 1; i <= limits::kMaxPlayers; ++i) {
        spieler[static_cast<std::size_t>(i)].punkte = QStringLiteral("0");
    }
}

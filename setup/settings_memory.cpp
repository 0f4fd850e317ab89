/*
 * Translates between a GameSetup and the preferences, one key per setting. Each key's fallback
 * comes from a default-constructed GameSetup, so a missing or unreadable line yields the first
 * visit's choice. read() then passes the result through normalized() to repair numbers out of
 * range. write() only sets values and leaves saving to the caller.
 */
#include "setup/settings_memory.h"

#include <array>

namespace settings_memory {
namespace {

// Defined before the keys because, within one source file, namespace-scope objects are initialized
// in order of definition, and the keys copy fields of this object.
const GameSetup kFirstVisit;

const PreferenceKey<QString> kLanguage{QLatin1String("setup.language"),
                                       dictionaryName(Language::deutsch)};
const PreferenceKey<int> kPlayers{QLatin1String("setup.players"), kFirstVisit.spieleranzahl};
const PreferenceKey<int> kRoundTime{QLatin1String("setup.round_time"), kFirstVisit.zeitwahl};
const PreferenceKey<int> kRounds{QLatin1String("setup.rounds"), kFirstVisit.rundenzahl};
const PreferenceKey<QString> kBoardNumber{QLatin1String("setup.board_number"), QString()};
const PreferenceKey<bool> kEachWordOnce{QLatin1String("setup.each_word_once"),
                                        kFirstVisit.rules.eachWordOnce};

// Index 0 holds setup.name1, the key of player 1; there is one key per player row.
constexpr std::array<const char*, limits::kMaxPlayers> kNameKeys{"setup.name1", "setup.name2",
                                                                 "setup.name3", "setup.name4"};

// index must be below limits::kMaxPlayers, because the array's operator[] does not check it.
PreferenceKey<QString> nameKey(std::size_t index) {
    return {QLatin1String(kNameKeys[index]), QString()};
}

// One to nine digits make a board number, as the settings screen takes it; anything else is
// none.
std::optional<std::uint32_t> boardNumberOf(const QString& text) {
    // At most nine digits keeps the value within 999,999,999, so toUInt cannot overflow. For
    // example "0042" gives 42, while "-5", " 5" and "" give none.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return text.toUInt();
}

}  // namespace

GameSetup read(const Preferences& preferences) {
    GameSetup setup;
    // Exactly one of the two names; anything else is the first visit's German.
    const QString language = preferences.value(kLanguage);
    if (language == dictionaryName(Language::english))
        setup.sprache = Language::english;
    setup.spieleranzahl = preferences.value(kPlayers);
    setup.zeitwahl = preferences.value(kRoundTime);
    setup.rundenzahl = preferences.value(kRounds);
    for (std::size_t i = 0; i < setup.names.size(); ++i)
        setup.names[i] = preferences.value(nameKey(i));
    setup.rules.firstBoard = boardNumberOf(preferences.value(kBoardNumber));
    setup.rules.eachWordOnce = preferences.value(kEachWordOnce);
    // normalized() repairs what the file may hold. A stored player count of 7 becomes 1, and a
    // round_time of 6 forces 1 player and 1 round.
    return setup.normalized();
}

void write(Preferences& preferences, const GameSetup& setup) {
    preferences.setValue(kLanguage, dictionaryName(setup.sprache));
    preferences.setValue(kPlayers, setup.spieleranzahl);
    preferences.setValue(kRoundTime, setup.zeitwahl);
    preferences.setValue(kRounds, setup.rundenzahl);
    for (std::size_t i = 0; i < setup.names.size(); ++i)
        preferences.setValue(nameKey(i), setup.names[i]);
    // No board number is stored as the empty text, which boardNumberOf() reads back as none.
    preferences.setValue(kBoardNumber, setup.rules.firstBoard
                                           ? QString::number(*setup.rules.firstBoard)
                                           : QString());
    preferences.setValue(kEachWordOnce, setup.rules.eachWordOnce);
}

}  // namespace settings_memory

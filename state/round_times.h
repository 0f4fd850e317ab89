#pragma once

#include <array>
#include <cstddef>

#include "state/mdl_variable.h"

// The round-time choices of the settings screen by list position (zeitwahl). Each turn starts
// its clock at minuten:sekunden and ends one second after the clock shows 0:00. The last
// choice, "Freeplay!" (limits::kFreeplay), has no clock and leaves minuten and sekunden as they
// are.
namespace round_times {

struct RoundTime {
    const char* text;  // the list item
    int minuten;
    int sekunden;
};

inline constexpr std::array<RoundTime, limits::kFreeplay + 1> kChoices{{
    {"00:30 Minuten", 0, 30},
    {"01:00 Minuten", 0, 59},
    {"01:30 Minuten", 1, 29},
    {"02:00 Minuten", 1, 59},
    {"02:30 Minuten", 2, 29},
    {"03:00 Minuten", 2, 59},
    {"Freeplay!", 0, 0},
}};

}  // namespace round_times

#pragma once

#include <array>

#include "state/mdl_variable.h"

// Ranks the player table in place, highest points first. Always covers rows 1..4, playing or
// not: a bubble sort that compares each pair from the bottom pair upward (rows 3/4, 2/3, 1/2)
// and exchanges name, points and picture when the upper row has strictly fewer points, until a
// pass makes no exchange. Rows with equal points therefore keep their order (ties rank by
// player number). Points are compared as whole numbers; text that is not a number counts as 0.
void spieler_sortieren(PlayerTable& spieler);

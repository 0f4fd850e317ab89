#pragma once

// The word list and solver index of the dictionary read last, kept between turns.
class WordCache {
public:
};

/*
 * Wraps a Mersenne Twister engine, seeded with 5489 until reseeded from a fixed value or the
 * clock, and turns each 32-bit draw into a float or bounded integer.
 */
#include "state/random_source.h"

#include <chrono>

RandomSource::RandomSource() : m_engine(5489u) {}

void RandomSource::seed(std::uint32_t value) {
    m_engine.seed(value);
}

void RandomSource::seedFromClock() {
    if (m_fixed) {
        seed(*m_fixed);
        return;
    }
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // XOR folds the tick count's high 32 bits into its low ones, so truncation keeps both.
    seed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

float RandomSource::next() {
    // 24 random bits give every representable step of a float in [0, 1) and never 1.0.
    return static_cast<float>(m_engine() >> 8) * (1.0f / 16777216.0f);
}

int RandomSource::below(int n) {
    // If float rounding makes the product equal n, the % n maps it back to 0.
    return static_cast<int>(next() * static_cast<float>(n)) % n;
}

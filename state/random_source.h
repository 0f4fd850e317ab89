#pragma once

#include <cstdint>
#include <optional>
#include <random>

// The program's one source of chance. Uniform single-precision draws in [0, 1).
// The game seeds it from the clock once per board load; tests and tools fix the seed so that
// boards and messages repeat.
class RandomSource {
  public:
    RandomSource();

    void seed(std::uint32_t value);
    // Seeds from the clock, or from the fixed seed if one is set.
    void seedFromClock();
    // Every later seedFromClock() uses this value instead of the clock (tests, tools).
    void fixSeed(std::optional<std::uint32_t> value) { m_fixed = value; }

    // Uniform in [0, 1), single precision.
    float next();
    // Uniform whole number in [0, n), n > 0.
    int below(int n);

  private:
    std::mt19937 m_engine;
    std::optional<std::uint32_t> m_fixed;
};

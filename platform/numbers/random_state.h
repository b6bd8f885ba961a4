#pragma once
// The numbers room's state: the one random generator every random number comes from.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <cstdint>

namespace platform::detail {

// The one random generator: PCG32 (XSH-RR output on a 64-bit linear congruential state), small,
// fast and statistically sound for games.
struct RandomGenerator {
  static constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
  static constexpr std::uint64_t kIncrement = 1442695040888963407ull;
  std::uint64_t state = 0;

  RandomGenerator() { seed(0); }  // every run starts from the state of seed 0
  void seed(std::uint64_t value) {
    state = 0;
    next();
    state += value;
    next();
  }
  std::uint32_t next() {
    std::uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
  }
};

}  // namespace platform::detail

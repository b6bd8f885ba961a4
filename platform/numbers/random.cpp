/*
 * Maps the shared generator's 32-bit outputs onto a range of reals or integers; every draw
 * advances that one state, so the order of calls decides the numbers after a seed.
 */
#include "platform/random.h"

#include <algorithm>
#include <cmath>

#include "platform/frame/state.h"

namespace platform {

namespace {

detail::RandomGenerator& generator() {
  return detail::state().random;
}

}  // namespace

void seedRandom(std::int64_t seed) {
  generator().seed(static_cast<std::uint64_t>(seed));
}

double randomReal(double a, double b) {
  const double low = std::min(a, b), high = std::max(a, b);
  // 53 random bits give a uniform real in [0, 1).
  std::uint64_t bits =
      (static_cast<std::uint64_t>(generator().next()) << 21) ^ (generator().next() >> 11);
  double unit = static_cast<double>(bits & ((1ull << 53) - 1)) * 0x1.0p-53;
  double value = low + (high - low) * unit;
  if (value >= high && high > low)
    value = std::nextafter(high, low);  // rounding never reaches high
  return value;
}

int randomInteger(int a, int b) {
  const std::int64_t low = std::min(a, b), high = std::max(a, b);
  const std::uint64_t range = static_cast<std::uint64_t>(high - low) + 1;
  // Only the full int range, 2^32 values, gets here; as a 32-bit span it would wrap to 0.
  if (range > 0xFFFFFFFFull) return static_cast<int>(static_cast<std::int32_t>(generator().next()));
  // Rejection keeps every integer equally likely.
  const std::uint32_t span = static_cast<std::uint32_t>(range);
  // This is 2^32 mod span: for a span of 10 it is 6, and refusing r below 6 leaves 4294967290
  // values, a multiple of 10.
  const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
  for (;;) {
    std::uint32_t r = generator().next();
    if (r >= threshold) return static_cast<int>(low + r % span);
  }
}

}  // namespace platform

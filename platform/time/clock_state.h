#pragma once
// The time room's state and what it offers the other rooms: the system's clock or the manual one
// of tests and benchmarks, in unbroken microseconds, and the game's clock that help holds.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <cstdint>

namespace platform::detail {

// The clock: the system's monotonic clock, or the manual one of tests and benchmarks. Both are
// 64-bit microsecond counts that never wrap; the millisecond counter is their low 32 bits.
// While help shows, the game's clock holds: it runs `heldMicros` behind the system's.
struct ClockState {
  bool manual = false;
  std::int64_t manualMicros = 0;
  std::int64_t heldMicros = 0;
};

// The clock: manual for tests and benchmarks, starting where the millisecond counter reads
// `start`.
bool manualClock();
void setManualClock(bool on, int start = 0);
void advanceManualClock(int milliseconds);
// The clock in microseconds as an unbroken 64-bit count, for timers and for pacing frames
// without rounding drift.
std::int64_t microsecondClock();
void sleepUntilMicros(std::int64_t due);

// The game's clock in microseconds: the unbroken clock less the time help held it.
std::int64_t gameMicrosecondClock();

}  // namespace platform::detail

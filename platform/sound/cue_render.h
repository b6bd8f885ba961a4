#pragma once
// A sound made ready for the device: one channel of 48 kHz samples turned into a stereo pair at
// its place across the window and at its pitch, before it reaches the mixer, so the mixer only
// adds up what it is given.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <cstdint>
#include <vector>

namespace platform::detail {

inline constexpr int kSoundRate = 48000;

// The gains of the left and right channels for a pan from -1 (full left) to 1 (full right):
// equal power, so a sound keeps its loudness as it moves; the middle gives both 0.707.
struct PanGains {
  double left = 0, right = 0;
};
PanGains panGains(double pan);

// Where `x` lies across a window `width` wide: -1 at the left edge, 1 at the right; the middle
// when the width is unknown.
double panAcross(int x, int width);

// The sound played `pitch` times faster (and so higher, and shorter), read between samples
// linearly, then spread over two channels as left, right, left, right. A pitch outside a
// quarter to four times is taken as the nearest of those.
std::vector<std::int16_t> renderCue(const std::vector<std::int16_t>& mono, double pan,
                                    double pitch);

}  // namespace platform::detail

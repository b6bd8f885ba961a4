/*
 * Turns a pan into two channel gains, then steps through the mono samples at the pitch's pace,
 * weighting each interpolated value by both.
 */
#include "platform/sound/cue_render.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::detail {

PanGains panGains(double pan) {
  if (!std::isfinite(pan)) pan = 0;
  // Pan -1 to 1 becomes an angle from 0 to pi/2, whose squared cosine and sine add up to 1.
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * std::numbers::pi / 4;
  return {std::cos(angle), std::sin(angle)};
}

double panAcross(int x, int width) {
  if (width <= 0) return 0;
  return std::clamp(2.0 * x / width - 1.0, -1.0, 1.0);
}

std::vector<std::int16_t> renderCue(const std::vector<std::int16_t>& mono, double pan,
                                    double pitch) {
  if (!std::isfinite(pitch)) pitch = 1;
  pitch = std::clamp(pitch, 0.25, 4.0);
  const PanGains gains = panGains(pan);
  // 100 samples at pitch 2 give 50 pairs; none give none, so size() - 1 below cannot wrap.
  const auto count = static_cast<std::size_t>(std::floor(mono.size() / pitch));
  std::vector<std::int16_t> out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    const double at = i * pitch;
    const auto whole = static_cast<std::size_t>(at);
    const double part = at - static_cast<double>(whole);
    const double a = mono[std::min(whole, mono.size() - 1)];
    // Slowed down, the last reads fall past the final sample, which is then held.
    const double b = mono[std::min(whole + 1, mono.size() - 1)];
    const double v = a + (b - a) * part;
    out.push_back(static_cast<std::int16_t>(std::lround(v * gains.left)));
    out.push_back(static_cast<std::int16_t>(std::lround(v * gains.right)));
  }
  return out;
}

}  // namespace platform::detail

#include "platform/render/clip.h"

#include <algorithm>
#include <cmath>

namespace platform::detail {

namespace {

// The room for a polygon while it is cut edge by edge: each edge adds at most one corner.
constexpr int kWorkCorners = 3 + 4;

Uint8 mixChannel(Uint8 a, Uint8 b, float t) {
  return static_cast<Uint8>(std::lround(a + (static_cast<float>(b) - a) * t));
}

SDL_Vertex mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
  SDL_Vertex v;
  v.position = {a.position.x + (b.position.x - a.position.x) * t,
                a.position.y + (b.position.y - a.position.y) * t};
  v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                 a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
  v.color = {mixChannel(a.color.r, b.color.r, t), mixChannel(a.color.g, b.color.g, t),
             mixChannel(a.color.b, b.color.b, t), mixChannel(a.color.a, b.color.a, t)};
  return v;
}

// One side of the rectangle: keeps what lies where `distance` is not negative.
template <typename Distance, typename OnSide>
int cutBy(const SDL_Vertex* in, int count, SDL_Vertex* out, Distance distance, OnSide onSide) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const SDL_Vertex& from = in[i];
    const SDL_Vertex& to = in[(i + 1) % count];
    const float d0 = distance(from), d1 = distance(to);
    if (d0 >= 0) out[kept++] = from;
    if ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) {
      // Where the edge crosses the side, worked out from the same end whichever way the edge
      // runs, so that two triangles sharing it get the very same corner and no crack between.
      const bool forward = from.position.x < to.position.x ||
                           (from.position.x == to.position.x && from.position.y < to.position.y);
      out[kept] = forward ? mix(from, to, d0 / (d0 - d1)) : mix(to, from, d1 / (d1 - d0));
      // Exactly on the side, so that the pieces either side of it meet without a gap.
      onSide(out[kept++]);
    }
  }
  return kept;
}

}  // namespace

int clipTriangle(const SDL_Vertex triangle[3], const SDL_FRect& rectangle,
                 SDL_Vertex out[kMaxClippedCorners]) {
  return clipTriangle(
      triangle,
      ClipSides{rectangle.x, rectangle.y, rectangle.x + rectangle.w, rectangle.y + rectangle.h},
      out);
}

int clipTriangle(const SDL_Vertex triangle[3], const ClipSides& sides,
                 SDL_Vertex out[kMaxClippedCorners]) {
  SDL_Vertex a[kWorkCorners], b[kWorkCorners];
  std::copy(triangle, triangle + 3, a);
  const float left = sides.left, top = sides.top, right = sides.right, bottom = sides.bottom;
  int count = 3;
  count = cutBy(
      a, count, b, [&](const SDL_Vertex& v) { return v.position.x - left; },
      [&](SDL_Vertex& v) { v.position.x = left; });
  count = cutBy(
      b, count, a, [&](const SDL_Vertex& v) { return right - v.position.x; },
      [&](SDL_Vertex& v) { v.position.x = right; });
  count = cutBy(
      a, count, b, [&](const SDL_Vertex& v) { return v.position.y - top; },
      [&](SDL_Vertex& v) { v.position.y = top; });
  count = cutBy(
      b, count, a, [&](const SDL_Vertex& v) { return bottom - v.position.y; },
      [&](SDL_Vertex& v) { v.position.y = bottom; });
  if (count < 3) return 0;
  std::copy(a, a + count, out);
  return count;
}

// The most a piece of many texels may drift in the window, in pixels (see cutAxis).
constexpr double kLargestDrift = 4;

void cutAxis(const AxisRun& run, double sideLow, double sideHigh, double longest,
             std::vector<AxisPiece>& out) {
  const double from = std::max(run.low, sideLow), to = std::min(run.high, sideHigh);
  if (!(from < to) || !(longest > 0)) return;                           // outside, or not a number
  const double rate = (run.atHigh - run.atLow) / (run.high - run.low);  // texels a pixel
  const auto at = [&](double p) { return run.atLow + (p - run.low) * rate; };
  const auto where = [&](double t) {
    return std::clamp(run.low + (t - run.atLow) / rate, from, to);
  };
  // A piece within one texel (or of a texture that does not change), cut to `longest`.
  const auto within = [&](double p0, double p1, double place) {
    if (!(p0 < p1)) return;
    const double parts = std::ceil((p1 - p0) / longest);
    for (double i = 0; i < parts; ++i)
      out.push_back({i == 0 ? p0 : p0 + (p1 - p0) * i / parts,
                     i + 1 >= parts ? p1 : p0 + (p1 - p0) * (i + 1) / parts, place, place});
  };
  if (rate == 0 || !std::isfinite(rate)) {
    within(from, to, run.atLow);
    return;
  }
  const double atFrom = at(from), atTo = at(to);
  const double lo = std::min(atFrom, atTo), hi = std::max(atFrom, atTo);
  const double first = std::ceil(lo), last = std::floor(hi);
  // In texel order; `where` turns each boundary into the window's place either way round.
  const auto piece = [&](double t0, double t1, bool whole) {
    const double p0 = t0 == lo   ? (atFrom < atTo ? from : to)
                      : t0 == hi ? (atFrom < atTo ? to : from)
                                 : where(t0);
    const double p1 = t1 == lo   ? (atFrom < atTo ? from : to)
                      : t1 == hi ? (atFrom < atTo ? to : from)
                                 : where(t1);
    const double a = std::min(p0, p1), b = std::max(p0, p1);
    if (!whole) {
      within(a, b, std::floor(t0) + 0.5);
      return;
    }
    if (a < b) out.push_back(p0 < p1 ? AxisPiece{a, b, t0, t1} : AxisPiece{a, b, t1, t0});
  };
  if (first > last) {  // the window lies within one texel
    within(from, to, std::floor(lo) + 0.5);
    return;
  }
  if (lo < first) piece(lo, first, false);
  // SDL's triangles reach the texel at a piece's far end a texel early: a piece of many texels
  // drifts by up to one of them. Where a texel is large enough for that to show, each texel is
  // a piece of its own (few, on a window's width), cut within itself as any other.
  const double texelPixels = 1 / std::abs(rate);
  if (texelPixels > std::min(longest, kLargestDrift)) {
    for (double t = first; t < last; ++t) piece(t, t + 1, false);
  } else {
    const double step = std::max(1.0, std::floor(longest / texelPixels));
    for (double t = first; t < last; t += step) piece(t, std::min(t + step, last), true);
  }
  if (last < hi) piece(last, hi, false);
}

}  // namespace platform::detail

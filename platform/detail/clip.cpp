#include "platform/detail/clip.h"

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
template <typename Distance>
int cutBy(const SDL_Vertex* in, int count, SDL_Vertex* out, Distance distance) {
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
      out[kept++] = forward ? mix(from, to, d0 / (d0 - d1)) : mix(to, from, d1 / (d1 - d0));
    }
  }
  return kept;
}

}  // namespace

int clipTriangle(const SDL_Vertex triangle[3], const SDL_FRect& rectangle,
                 SDL_Vertex out[kMaxClippedCorners]) {
  SDL_Vertex a[kWorkCorners], b[kWorkCorners];
  std::copy(triangle, triangle + 3, a);
  const float left = rectangle.x, top = rectangle.y;
  const float right = rectangle.x + rectangle.w, bottom = rectangle.y + rectangle.h;
  int count = 3;
  count = cutBy(a, count, b, [&](const SDL_Vertex& v) { return v.position.x - left; });
  count = cutBy(b, count, a, [&](const SDL_Vertex& v) { return right - v.position.x; });
  count = cutBy(a, count, b, [&](const SDL_Vertex& v) { return v.position.y - top; });
  count = cutBy(b, count, a, [&](const SDL_Vertex& v) { return bottom - v.position.y; });
  if (count < 3) return 0;
  std::copy(a, a + count, out);
  return count;
}

}  // namespace platform::detail

#pragma once
// Cuts triangles to a rectangle before they reach the renderer: a triangle far larger than the
// window costs nothing to draw on a graphics card but breaks SDL's software renderer, and what
// lies outside the window is never seen anyway.

// clang-format off
#include "platform/detail/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <SDL.h>

namespace platform::detail {

// A triangle cut to a rectangle is a convex polygon of at most 7 corners.
constexpr int kMaxClippedCorners = 7;

// Cuts the triangle to the rectangle; the corners of what is left go to `out` in order, with
// their texture place and colour interpolated along the cut edges. Returns how many (0 when
// nothing of the triangle lies inside).
int clipTriangle(const SDL_Vertex triangle[3], const SDL_FRect& rectangle,
                 SDL_Vertex out[kMaxClippedCorners]);

// The same, with the rectangle given by its sides, so that neighbouring rectangles share theirs
// exactly.
struct ClipSides {
  float left, top, right, bottom;
};
int clipTriangle(const SDL_Vertex triangle[3], const ClipSides& sides,
                 SDL_Vertex out[kMaxClippedCorners]);

}  // namespace platform::detail

#pragma once
// Cuts triangles to a rectangle before they reach the renderer: a triangle far larger than the
// window costs nothing to draw on a graphics card but breaks SDL's software renderer, and what
// lies outside the window is never seen anyway.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <SDL.h>

#include <vector>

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

// One axis of a picture whose texture runs along the window's axes (upright, mirrored or turned
// by quarters), cut for SDL's software renderer. That renderer takes each corner's texture place
// as a whole texel and cannot copy a rectangle from part of a texel, so every piece either spans
// whole texels, its ends on texel boundaries, or lies within one texel and takes its middle at
// both ends. No piece is longer than `longest` window pixels.
struct AxisPiece {
  double from, to;      // in the window, from < to
  double atFrom, atTo;  // the texture's place at either end, in texels
};
struct AxisRun {
  double low, high;      // where the picture lies in the window, low < high
  double atLow, atHigh;  // the texture's place there, in texels (either way round)
};
// Cuts the part of `run` inside [sideLow, sideHigh] into pieces, appended to `out`. A texture
// that does not change along the axis keeps its one place.
void cutAxis(const AxisRun& run, double sideLow, double sideHigh, double longest,
             std::vector<AxisPiece>& out);

}  // namespace platform::detail

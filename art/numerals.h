// Decimal digits as cairo paths, so pictures never depend on installed fonts.
#pragma once

#include <cairo.h>

#include "art/draw_util.h"

namespace art {

// Width of a digit's centre line as a fraction of its height.
inline constexpr double kDigitWidthRatio = 0.6;
// Space between the centre-line boxes of neighbouring digits, as a fraction of the height.
inline constexpr double kDigitGap = 0.3;

// Adds the centre line of one digit (0-9) to the current path, its box with the top-left corner
// at (x, y) and the given height. The line is meant to be stroked with round caps and joins.
void digitPath(cairo_t* cr, int digit, double x, double y, double height);

// Width of the centre-line boxes of a non-negative number's digits, gaps included.
double numberWidth(int value, double height);

// Adds the digits of a non-negative number to the current path, centred on (cx, cy).
void numberPath(cairo_t* cr, int value, double cx, double cy, double height);

// Strokes the current path twice, a wide outline and a narrower fill on top, with round ends,
// and clears the path. Widths are in device units.
struct StrokeStyle {
  double outlineWidth;
  Rgb outline;
  double fillWidth;
  Rgb fill;
};
void strokeOutlined(cairo_t* cr, const StrokeStyle& style);

}  // namespace art

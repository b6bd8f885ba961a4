/*
 * Builds digits as open or closed cairo paths meant to be stroked, so no font is needed. Each
 * digit function works in a box one unit high; digitPath moves and scales that box into place, and
 * numberPath sets several side by side around a centre. These calls only add to the current path,
 * and strokeOutlined then paints it in two passes and clears it.
 */
#include "art/numerals.h"

#include <numbers>
#include <string>

namespace art {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kW = kDigitWidthRatio;  // box width in digit units (height is 1)

// Arc of an axis-aligned ellipse, angles as in cairo_arc (clockwise on screen, 0 pointing right).
// Joins the current point with a line, like cairo_arc.
void ellipseArc(cairo_t* cr, double cx, double cy, double rx, double ry, double from, double to) {
  // Stretches a unit circle into the ellipse. Points are transformed as they join the path, so
  // restoring afterwards leaves the shape alone and keeps a later stroke's width even. Neither
  // radius may be zero, as cairo rejects such a scale.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, from, to);
  cairo_restore(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // Keeps the closed loop apart from a stroke already begun, such as the stem of the six.
  cairo_new_sub_path(cr);
  ellipseArc(cr, cx, cy, rx, ry, 0, 2 * kPi);
  cairo_close_path(cr);
}

// Each digit is drawn in a box kW wide and 1 high, y pointing down.
void zero(cairo_t* cr) {
  cairo_new_sub_path(cr);
  // The upper half circle runs from left to right and the lower one back; the lines cairo adds
  // between them form the straight sides.
  cairo_arc(cr, kW / 2, kW / 2, kW / 2, kPi, 2 * kPi);
  cairo_arc(cr, kW / 2, 1 - kW / 2, kW / 2, 0, kPi);
  cairo_close_path(cr);
}

void one(cairo_t* cr) {
  cairo_move_to(cr, kW * 0.12, 0.2);
  cairo_line_to(cr, kW * 0.56, 0.0);
  cairo_line_to(cr, kW * 0.56, 1.0);
}

void two(cairo_t* cr) {
  cairo_new_sub_path(cr);
  // Starts at the left, passes over the top and ends low on the right, where the curve takes over
  // towards the foot.
  ellipseArc(cr, kW / 2, 0.28, kW / 2, 0.28, 1.08 * kPi, 2.2 * kPi);
  cairo_curve_to(cr, kW * 0.8, 0.62, kW * 0.2, 0.8, 0.0, 1.0);
  cairo_line_to(cr, kW, 1.0);
}

void three(cairo_t* cr) {
  cairo_new_sub_path(cr);
  // The upper bowl ends at its lowest point, 0.24 + 0.24 = 0.48, and the lower one starts at its
  // highest, 0.74 - 0.26 = 0.48, so they meet at the waist without a visible join.
  ellipseArc(cr, kW * 0.48, 0.24, kW * 0.46, 0.24, 1.12 * kPi, 2.5 * kPi);
  ellipseArc(cr, kW * 0.48, 0.74, kW * 0.52, 0.26, 1.5 * kPi, 2.88 * kPi);
  cairo_move_to(cr, kW * 0.3, 0.48);
  cairo_line_to(cr, kW * 0.48, 0.48);
}

void four(cairo_t* cr) {
  cairo_move_to(cr, kW * 0.74, 1.0);
  cairo_line_to(cr, kW * 0.74, 0.0);
  cairo_line_to(cr, 0.0, 0.68);
  cairo_line_to(cr, kW, 0.68);
}

void five(cairo_t* cr) {
  cairo_move_to(cr, kW * 0.92, 0.0);
  cairo_line_to(cr, kW * 0.12, 0.0);
  cairo_line_to(cr, kW * 0.06, 0.46);
  // The arc's start lies close to the end of the line before it, and cairo bridges the small gap.
  // The bowl reaches 0.69 + 0.31 = 1, the foot of the box.
  ellipseArc(cr, kW / 2, 0.69, kW / 2, 0.31, 1.3 * kPi, 2.86 * kPi);
}

void six(cairo_t* cr) {
  cairo_move_to(cr, kW * 0.88, 0.06);
  // Ends on the left edge at 0.66, almost at the bowl's leftmost point at 0.68, so the stroke
  // flows into the bowl.
  cairo_curve_to(cr, kW * 0.55, -0.06, 0.0, 0.04, 0.0, 0.66);
  ellipse(cr, kW / 2, 0.68, kW / 2, 0.32);
}

void seven(cairo_t* cr) {
  cairo_move_to(cr, 0.0, 0.0);
  cairo_line_to(cr, kW, 0.0);
  cairo_curve_to(cr, kW * 0.62, 0.34, kW * 0.38, 0.62, kW * 0.3, 1.0);
}

void eight(cairo_t* cr) {
  // The loops overlap slightly, the upper ending at 0.49 and the lower starting at 0.47, so their
  // strokes merge at the waist.
  ellipse(cr, kW / 2, 0.245, kW * 0.42, 0.245);
  ellipse(cr, kW / 2, 0.735, kW / 2, 0.265);
}

void nine(cairo_t* cr) {
  ellipse(cr, kW / 2, 0.32, kW / 2, 0.32);
  cairo_move_to(cr, kW, 0.34);
  cairo_curve_to(cr, kW, 0.96, kW * 0.45, 1.06, kW * 0.12, 0.94);
}

}  // namespace

void digitPath(cairo_t* cr, int digit, double x, double y, double height) {
  using Draw = void (*)(cairo_t*);
  static constexpr Draw kDigits[10] = {zero, one, two, three, four, five, six, seven, eight, nine};
  // A value outside 0 to 9 adds nothing to the path and never reaches the table.
  if (digit < 0 || digit > 9) return;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, height, height);
  kDigits[digit](cr);
  cairo_restore(cr);
}

double numberWidth(int value, double height) {
  const auto digits = static_cast<double>(std::to_string(value < 0 ? 0 : value).size());
  // There is one gap fewer than digits: 10 takes two digit widths and one gap, times the height.
  return (digits * kDigitWidthRatio + (digits - 1) * kDigitGap) * height;
}

void numberPath(cairo_t* cr, int value, double cx, double cy, double height) {
  // Negative values become 0 exactly as in numberWidth; the two must agree or the number would be
  // off centre.
  const std::string text = std::to_string(value < 0 ? 0 : value);
  double x = cx - numberWidth(value, height) / 2;
  for (const char c : text) {
    digitPath(cr, c - '0', x, cy - height / 2, height);
    x += (kDigitWidthRatio + kDigitGap) * height;
  }
}

void strokeOutlined(cairo_t* cr, const StrokeStyle& style) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setSource(cr, style.outline);
  cairo_set_line_width(cr, style.outlineWidth);
  // Preserving the path lets the second stroke follow it. The narrower fill goes on top, so widths
  // of 30 and 20 leave 5 units of outline on each side.
  cairo_stroke_preserve(cr);
  setSource(cr, style.fill);
  cairo_set_line_width(cr, style.fillWidth);
  cairo_stroke(cr);
}

}  // namespace art

#include "art/velmir_cards.h"

#include <array>
#include <cmath>
#include <numbers>

#include "art/numerals.h"
#include "cardgames/pictures.h"

namespace art {

namespace {

constexpr double kW = kVelmirWidth;
constexpr double kH = kVelmirHeight;

// Card outline: one transparent pixel all round, so filtering never smears the edge.
constexpr double kMargin = 1;
constexpr double kCornerRadius = 14;

// Where the large numeral sits. The upper left of the top card doubles as the table's
// background, magnified many times, so the numeral (outline included) stays below y 55 there.
constexpr double kNumeralCentreY = 100;
constexpr double kSingleDigitHeight = 80;
constexpr double kDoubleDigitHeight = 70;

// Pip slots in two rows of five; value v fills the first v of them.
constexpr int kPipsPerRow = 5;
constexpr double kPipRowY[2] = {163, 179};
constexpr double kPipPitch = 18;
constexpr double kPipRadius = 5.2;
static_assert(2 * kPipsPerRow == kVelmirPipSlots);

// Face colours walk round the colour wheel with the value: cool and quiet for the low cards,
// warm for the middle, deep for the high ones. The top card has its own dark-and-gold dress.
const std::array<Rgb, kVelmirValues>& faceColours() {
  static const std::array<Rgb, kVelmirValues> kColours = {
      hex(150, 156, 172),  // 0 slate
      hex(64, 124, 224),   // 1 blue
      hex(30, 176, 168),   // 2 teal
      hex(62, 172, 104),   // 3 green
      hex(152, 192, 58),   // 4 lime
      hex(240, 206, 40),   // 5 yellow
      hex(248, 128, 28),   // 6 orange
      hex(222, 58, 64),    // 7 red
      hex(196, 56, 136),   // 8 magenta
      hex(134, 78, 192),   // 9 purple
      hex(44, 56, 122),    // 10 night blue
  };
  return kColours;
}

const Rgb kGold = hex(236, 196, 96);
const Rgb kWhite = {1, 1, 1};

bool isTopCard(int value) {
  return value == kVelmirValues - 1;
}

void cardOutline(cairo_t* cr) {
  roundedRectangle(cr, kMargin, kMargin, kW - 2 * kMargin, kH - 2 * kMargin, kCornerRadius);
}

// The face starts kMargin + rim pixels in.
void faceOutline(cairo_t* cr, double rim) {
  const double inset = kMargin + rim;
  roundedRectangle(cr, inset, inset, kW - 2 * inset, kH - 2 * inset, kCornerRadius - rim);
}

void drawRim(cairo_t* cr, int value) {
  const Rgb c = faceColours()[value];
  Pattern p = isTopCard(value) ? verticalGradient(0, lighter(kGold, 0.3), kH, darker(kGold, 0.35))
                               : verticalGradient(0, darker(c, 0.35), kH, darker(c, 0.6));
  cardOutline(cr);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
}

// Broad, faint diagonal bands of light across the upper face, like a sheen on lacquer. On the
// top card, magnified as the table's background, they become slow, soft swells of light.
void drawSheen(cairo_t* cr) {
  Pattern bands{cairo_pattern_create_linear(0, 0, kW, kH * 0.75)};
  constexpr double kStops[][2] = {{0.00, 0.00}, {0.12, 0.10}, {0.24, 0.02},
                                  {0.34, 0.08}, {0.46, 0.00}, {1.00, 0.00}};
  for (const auto& [offset, alpha] : kStops) {
    cairo_pattern_add_color_stop_rgba(bands.get(), offset, 1, 1, 1, alpha);
  }
  cairo_set_source(cr, bands.get());
  cairo_paint(cr);
}

// The face: a gentle top-to-bottom gradient of the card's colour, a soft pool of light behind
// the numeral and the sheen.
void drawFace(cairo_t* cr, int value, double rim) {
  const Rgb c = faceColours()[value];
  faceOutline(cr, rim);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  Pattern base = isTopCard(value) ? verticalGradient(0, lighter(c, 0.18), kH, darker(c, 0.3))
                                  : verticalGradient(0, lighter(c, 0.5), kH, c);
  cairo_set_source(cr, base.get());
  cairo_fill(cr);

  Pattern glow{
      cairo_pattern_create_radial(kW / 2, kNumeralCentreY, 0, kW / 2, kNumeralCentreY, kW * 0.55)};
  const Rgb glowColour = isTopCard(value) ? lighter(c, 0.35) : kWhite;
  const double glowAlpha = isTopCard(value) ? 0.35 : 0.4;
  cairo_pattern_add_color_stop_rgba(glow.get(), 0, glowColour.r, glowColour.g, glowColour.b,
                                    glowAlpha);
  cairo_pattern_add_color_stop_rgba(glow.get(), 1, glowColour.r, glowColour.g, glowColour.b, 0);
  cairo_set_source(cr, glow.get());
  cairo_paint(cr);
  drawSheen(cr);
  cairo_restore(cr);
}

// A thin inner line parallel to the rim. On the top card it is gold and fades out towards the
// top, leaving the upper part an open, even field.
void drawInnerLine(cairo_t* cr, int value, double rim) {
  const Rgb c = faceColours()[value];
  const double inset = kMargin + rim + 5;
  roundedRectangle(cr, inset, inset, kW - 2 * inset, kH - 2 * inset, kCornerRadius - rim - 4);
  cairo_set_line_width(cr, 1.6);
  if (isTopCard(value)) {
    Pattern fade{cairo_pattern_create_linear(0, 56, 0, 100)};
    cairo_pattern_add_color_stop_rgba(fade.get(), 0, kGold.r, kGold.g, kGold.b, 0);
    cairo_pattern_add_color_stop_rgba(fade.get(), 1, kGold.r, kGold.g, kGold.b, 0.9);
    cairo_set_source(cr, fade.get());
  } else {
    setSource(cr, lighter(c, 0.75), 0.9);
  }
  cairo_stroke(cr);
}

void drawNumeral(cairo_t* cr, int value, double outline, double fill) {
  const Rgb c = faceColours()[value];
  const double height = value >= 10 ? kDoubleDigitHeight : kSingleDigitHeight;
  const StrokeStyle style{outline, darker(c, 0.55), fill, isTopCard(value) ? kGold : kWhite};
  // A soft shadow first, offset down and right, for a little depth.
  numberPath(cr, value, kW / 2 + 2, kNumeralCentreY + 3, height);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, outline);
  setSource(cr, darker(c, 0.8), 0.25);
  cairo_stroke(cr);

  numberPath(cr, value, kW / 2, kNumeralCentreY, height);
  strokeOutlined(cr, style);
}

void drawPips(cairo_t* cr, int value) {
  const Rgb c = faceColours()[value];
  const Rgb filled = isTopCard(value) ? kGold : kWhite;
  const Rgb edge = darker(c, 0.55);
  for (int slot = 0; slot < kVelmirPipSlots; ++slot) {
    const Point centre = velmirPipCentre(slot);
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.x, centre.y, kPipRadius, 0, 2 * std::numbers::pi);
    if (slot < value) {
      setSource(cr, filled);
      cairo_fill_preserve(cr);
      setSource(cr, edge);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    } else {
      setSource(cr, edge, 0.3);
      cairo_fill_preserve(cr);
      setSource(cr, edge, 0.6);
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
    }
  }
}

}  // namespace

Point velmirPipCentre(int slot) {
  const int row = slot / kPipsPerRow;
  const int column = slot % kPipsPerRow;
  return {kW / 2 + (column - (kPipsPerRow - 1) / 2.0) * kPipPitch, kPipRowY[row]};
}

void drawVelmirCard(cairo_t* cr, int value, const VelmirCardStyle& style) {
  drawRim(cr, value);
  drawFace(cr, value, style.rim);
  if (style.innerLine) drawInnerLine(cr, value, style.rim);
  if (style.numeral) drawNumeral(cr, value, style.numeralOutline, style.numeralFill);
  if (style.pips) drawPips(cr, value);
}

std::vector<Picture> velmirPictures() {
  static_assert(cardgames::velmirPictures.size() == kVelmirValues, "one picture a face value");
  std::vector<Picture> pictures;
  for (int value = 0; value < kVelmirValues; ++value) {
    pictures.push_back({cardgames::velmirPictures[value], kVelmirWidth, kVelmirHeight, kVelmirWidth,
                        kVelmirHeight, [value](cairo_t* cr) { drawVelmirCard(cr, value); }});
  }
  return pictures;
}

}  // namespace art

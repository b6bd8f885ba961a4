#include "art/zinko_cards.h"

#include <array>
#include <cmath>
#include <numbers>

#include "cardgames/pictures.h"

namespace art {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kCell = kZinkoCell;

// The card stands 2 pixels inside its cell on every side, so linear filtering at a cell's
// border only ever meets transparency, never the neighbouring card.
constexpr double kInset = 2;
constexpr double kCardSize = kCell - 2 * kInset;
constexpr double kCornerRadius = 11;

// Symbols lie across the card, stacked from the middle outwards.
constexpr double kSymbolWidth = 74;
constexpr double kSymbolHeight = 22;
constexpr double kSymbolPitch = 30;

// Colour-blind-safe inks. Shape, count and fill alone tell any two cards apart, so the cards
// also stay distinct in greyscale.
const std::array<Rgb, 3>& inks() {
  static const std::array<Rgb, 3> kInks = {hex(213, 94, 0), hex(0, 158, 115), hex(0, 114, 178)};
  return kInks;
}

const Rgb kFace = hex(252, 251, 246);
const Rgb kFaceEdge = hex(226, 224, 214);
const Rgb kBorder = hex(150, 150, 162);

void cardOutline(cairo_t* cr) {
  roundedRectangle(cr, kInset, kInset, kCardSize, kCardSize, kCornerRadius);
}

void capsulePath(cairo_t* cr, double cx, double cy) {
  roundedRectangle(cr, cx - kSymbolWidth / 2, cy - kSymbolHeight / 2, kSymbolWidth, kSymbolHeight,
                   kSymbolHeight / 2);
}

void diamondPath(cairo_t* cr, double cx, double cy) {
  // A little wider than the others: its points carry little ink.
  const double hw = kSymbolWidth / 2 + 2;
  const double hh = kSymbolHeight / 2 + 1;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - hw, cy);
  cairo_line_to(cr, cx, cy - hh);
  cairo_line_to(cr, cx + hw, cy);
  cairo_line_to(cr, cx, cy + hh);
  cairo_close_path(cr);
}

// A band that swings up and down once along its length, with round ends.
void wavePath(cairo_t* cr, double cx, double cy) {
  constexpr double kHalfThickness = 7.5;
  constexpr double kSwing = kSymbolHeight / 2 - kHalfThickness + 1;
  constexpr double kHalfLength = kSymbolWidth / 2 - kHalfThickness;
  constexpr int kSteps = 32;
  auto centre = [&](double u) { return cy - kSwing * std::sin(kPi * u / kHalfLength); };
  cairo_new_sub_path(cr);
  for (int i = 0; i <= kSteps; ++i) {
    const double u = -kHalfLength + 2 * kHalfLength * i / kSteps;
    cairo_line_to(cr, cx + u, centre(u) - kHalfThickness);
  }
  cairo_arc(cr, cx + kHalfLength, centre(kHalfLength), kHalfThickness, -kPi / 2, kPi / 2);
  for (int i = kSteps; i >= 0; --i) {
    const double u = -kHalfLength + 2 * kHalfLength * i / kSteps;
    cairo_line_to(cr, cx + u, centre(u) + kHalfThickness);
  }
  cairo_arc(cr, cx - kHalfLength, centre(-kHalfLength), kHalfThickness, kPi / 2, 3 * kPi / 2);
  cairo_close_path(cr);
}

void symbolPath(cairo_t* cr, int shape, double cx, double cy) {
  switch (shape) {
    case 0:
      capsulePath(cr, cx, cy);
      break;
    case 1:
      diamondPath(cr, cx, cy);
      break;
    default:
      wavePath(cr, cx, cy);
      break;
  }
}

void drawSymbol(cairo_t* cr, const ZinkoLook& look, const ZinkoStrokes& strokes, double cx,
                double cy) {
  const Rgb ink = inks()[look.colour];
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  symbolPath(cr, look.shape, cx, cy);
  if (look.fill == 2) {
    setSource(cr, ink);
    cairo_fill_preserve(cr);
  } else if (look.fill == 1) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    setSource(cr, ink);
    cairo_set_line_width(cr, strokes.stripeWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    const double pitch = strokes.stripePitch;
    for (double x = cx - kSymbolWidth / 2 - pitch; x < cx + kSymbolWidth / 2 + pitch; x += pitch) {
      cairo_move_to(cr, x, cy - kSymbolHeight);
      cairo_line_to(cr, x, cy + kSymbolHeight);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  setSource(cr, ink);
  cairo_set_line_width(cr, strokes.outline);
  cairo_stroke(cr);
}

void drawCardBase(cairo_t* cr, Rgb top, Rgb bottom, Rgb border, double borderWidth = 3) {
  cardOutline(cr);
  Pattern face = verticalGradient(kInset, top, kInset + kCardSize, bottom);
  cairo_set_source(cr, face.get());
  cairo_fill_preserve(cr);
  setSource(cr, border);
  cairo_save(cr);
  cairo_clip_preserve(cr);  // half of the stroke, inside the card, off the cell's margin
  cairo_set_line_width(cr, borderWidth);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
}

}  // namespace

// The attributes map onto what the card shows as:
//   an (0-2) -> number of symbols, an + 1
//   fm (0-2) -> shape: capsule, diamond, wave
//   fa (0-2) -> colour: vermillion, bluish green, blue
//   ad (0-2) -> fill: outline only, striped, solid
ZinkoAttributes zinkoAttributes(int n) {
  return zinko::cardAttributes(n);
}

ZinkoLook zinkoLook(int n) {
  const ZinkoAttributes a = zinkoAttributes(n);
  return {a.an, a.fm, a.fa, a.ad};
}

void drawZinkoFace(cairo_t* cr, int n) {
  drawZinkoCard(cr, zinkoLook(n));
}

void drawZinkoCard(cairo_t* cr, const ZinkoLook& look, const ZinkoStrokes& strokes) {
  drawCardBase(cr, kFace, kFaceEdge, kBorder, strokes.border);
  const int symbols = look.count + 1;
  const double centre = kCell / 2;
  for (int i = 0; i < symbols; ++i) {
    const double offset = (i - (symbols - 1) / 2.0) * kSymbolPitch;
    drawSymbol(cr, look, strokes, centre, centre + offset);
  }
}

// The back: a night-blue field of small dots inside a light frame, with a ringed medallion in
// the middle; nothing on it resembles a face symbol.
void drawZinkoBack(cairo_t* cr) {
  const Rgb field = hex(30, 34, 78);
  const Rgb line = hex(144, 152, 255);
  drawCardBase(cr, hex(44, 50, 108), field, hex(214, 216, 236));

  const double frame = kInset + 8;
  cairo_save(cr);
  roundedRectangle(cr, frame, frame, kCell - 2 * frame, kCell - 2 * frame, kCornerRadius - 6);
  cairo_clip_preserve(cr);
  setSource(cr, line, 0.9);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);

  // Dots on a square grid, centred on the card.
  setSource(cr, line, 0.35);
  constexpr double kDotPitch = 9;
  for (int row = -5; row <= 5; ++row) {
    for (int column = -5; column <= 5; ++column) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, kCell / 2 + column * kDotPitch, kCell / 2 + row * kDotPitch, 1.6, 0, 2 * kPi);
    }
  }
  cairo_fill(cr);
  cairo_restore(cr);

  // Medallion: a dark disc, two rings and twelve short rays between them.
  const double c = kCell / 2;
  cairo_arc(cr, c, c, 27, 0, 2 * kPi);
  setSource(cr, field);
  cairo_fill(cr);
  cairo_set_line_width(cr, 2.5);
  setSource(cr, line);
  cairo_arc(cr, c, c, 25, 0, 2 * kPi);
  cairo_stroke(cr);
  cairo_arc(cr, c, c, 12, 0, 2 * kPi);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2);
  for (int ray = 0; ray < 12; ++ray) {
    const double angle = ray * kPi / 6;
    cairo_move_to(cr, c + 15.5 * std::cos(angle), c + 15.5 * std::sin(angle));
    cairo_line_to(cr, c + 21.5 * std::cos(angle), c + 21.5 * std::sin(angle));
  }
  cairo_stroke(cr);
  cairo_arc(cr, c, c, 4, 0, 2 * kPi);
  cairo_fill(cr);
}

std::vector<Picture> zinkoPictures() {
  const int sheet = kZinkoCell * kZinkoColumns;
  return {
      {cardgames::zinkoFaces, sheet, sheet, kZinkoCell, kZinkoCell,
       [](cairo_t* cr) {
         for (int n = 0; n < kZinkoCards; ++n) {
           cairo_save(cr);
           cairo_translate(cr, (n % kZinkoColumns) * kCell, (n / kZinkoColumns) * kCell);
           drawZinkoFace(cr, n);
           cairo_restore(cr);
         }
       }},
      {cardgames::zinkoBack, kZinkoCell, kZinkoCell, kZinkoCell, kZinkoCell, drawZinkoBack},
  };
}

}  // namespace art

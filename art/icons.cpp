#include "art/icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

#include "art/draw_util.h"
#include "art/velmir_cards.h"
#include "art/zinko_cards.h"

namespace art {

namespace {

// A few cards lying on one another, back card first, each placed by its centre and turned
// about it (degrees, clockwise). The group is scaled to fill the icon, less a margin, and
// centred in it.
struct PlacedCard {
  Point centre;
  double angle;
  std::function<void(cairo_t*)> draw;  // onto the card's own width x height
};

struct Spread {
  double cardWidth, cardHeight;
  // The card's outline in its own units, for the shadow beneath it.
  double inset, cornerRadius;
  std::vector<PlacedCard> cards;
};

double radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

// A card of a fan turning about a point `pivot` below the card's centre, at the origin.
PlacedCard fanned(double pivot, double angle, std::function<void(cairo_t*)> draw) {
  return {{pivot * std::sin(radians(angle)), -pivot * std::cos(radians(angle))},
          angle,
          std::move(draw)};
}

struct Box {
  double left = std::numeric_limits<double>::max(), top = left;
  double right = std::numeric_limits<double>::lowest(), bottom = right;
};

Box bounds(const Spread& spread) {
  Box box;
  for (const PlacedCard& card : spread.cards) {
    const Point c = card.centre;
    const double cs = std::cos(radians(card.angle));
    const double sn = std::sin(radians(card.angle));
    for (const double dx : {-spread.cardWidth / 2, spread.cardWidth / 2}) {
      for (const double dy : {-spread.cardHeight / 2, spread.cardHeight / 2}) {
        const double x = c.x + dx * cs - dy * sn;
        const double y = c.y + dx * sn + dy * cs;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
               std::max(box.bottom, y)};
      }
    }
  }
  return box;
}

// A soft shadow below and right of the card: a few widening, faint copies of its outline.
void drawShadow(cairo_t* cr, const Spread& spread, double blur) {
  const double w = spread.cardWidth - 2 * spread.inset;
  const double h = spread.cardHeight - 2 * spread.inset;
  for (int i = 1; i <= 3; ++i) {
    const double grow = blur * i / 3;
    roundedRectangle(cr, spread.inset - grow + blur / 3, spread.inset - grow + blur, w + 2 * grow,
                     h + 2 * grow, spread.cornerRadius + grow);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.09);
    cairo_fill(cr);
  }
}

void drawSpread(cairo_t* cr, int size, const Spread& spread) {
  // The margin, the same share of every size, holds the shadows, which reach twice their blur
  // below a card, and keeps the outermost pixels transparent.
  const double shadow = std::max(0.75, size / 128.0);
  const double margin = std::max(1 + 2 * shadow, size * 0.05);
  const Box box = bounds(spread);
  const double scale = (size - 2 * margin) / std::max(box.right - box.left, box.bottom - box.top);
  cairo_save(cr);
  cairo_translate(cr, size / 2.0, size / 2.0);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -(box.left + box.right) / 2, -(box.top + box.bottom) / 2);
  for (const PlacedCard& card : spread.cards) {
    cairo_save(cr);
    cairo_translate(cr, card.centre.x, card.centre.y);
    cairo_rotate(cr, radians(card.angle));
    cairo_translate(cr, -spread.cardWidth / 2, -spread.cardHeight / 2);
    drawShadow(cr, spread, shadow / scale);
    card.draw(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

bool bold(int size) {
  return size < kIconBoldBelow;
}

}  // namespace

// A fan of three cards of the two-seat game, the night-blue 10 upright in front.
void drawVelmirIcon(cairo_t* cr, int size) {
  VelmirCardStyle behind;
  VelmirCardStyle front;
  if (bold(size)) {
    behind = {.rim = 9, .numeral = false, .pips = false, .innerLine = false};
    front = {.rim = 9, .numeralOutline = 30, .numeralFill = 20, .pips = false, .innerLine = false};
  }
  auto card = [](int value, VelmirCardStyle style) {
    return [value, style](cairo_t* c) { drawVelmirCard(c, value, style); };
  };
  constexpr double kPivot = 150;
  drawSpread(
      cr, size,
      {
          .cardWidth = kVelmirWidth,
          .cardHeight = kVelmirHeight,
          .inset = 1,
          .cornerRadius = 14,
          .cards = {fanned(kPivot, -32, card(2, behind)), fanned(kPivot, -16, card(7, behind)),
                    fanned(kPivot, 0, card(10, front))},
      });
}

// Three cards of the matching game that differ in everything, laid two behind and one in
// front: one wave, two capsules and three diamonds, each card wholly readable.
void drawZinkoIcon(cairo_t* cr, int size) {
  // Drawn small, lines grow heavier and stripes wider; a symbol drawn only in outline needs the
  // heaviest line, while stacked solid ones need theirs light enough to stay apart.
  auto card = [size](ZinkoLook look) {
    ZinkoStrokes strokes;
    if (bold(size)) {
      // Outline only, striped, solid.
      constexpr double kOutline[3] = {8, 5, 2};
      strokes = {.border = 9, .outline = kOutline[look.fill], .stripePitch = 11, .stripeWidth = 5};
    }
    return [look, strokes](cairo_t* c) { drawZinkoCard(c, look, strokes); };
  };
  constexpr double kC = kZinkoCell;
  drawSpread(cr, size,
             {
                 .cardWidth = kC,
                 .cardHeight = kC,
                 .inset = 2,
                 .cornerRadius = 11,
                 .cards = {{{-0.42 * kC, -0.36 * kC}, -9, card({0, 2, 2, 0})},
                           {{0.42 * kC, -0.36 * kC}, 9, card({1, 0, 1, 1})},
                           {{0, 0.4 * kC}, 0, card({2, 1, 0, 2})}},
             });
}

namespace {

std::vector<Picture> icons(const std::string& game, void (*draw)(cairo_t*, int)) {
  std::vector<Picture> pictures;
  for (const int size : kIconSizes) {
    pictures.push_back({game + "-" + std::to_string(size) + ".png", size, size, size, size,
                        [draw, size](cairo_t* cr) { draw(cr, size); }});
  }
  pictures.push_back({game + ".svg", kIconSvgSize, kIconSvgSize, kIconSvgSize, kIconSvgSize,
                      [draw](cairo_t* cr) { draw(cr, kIconSvgSize); }, Format::Svg});
  return pictures;
}

}  // namespace

std::vector<Picture> velmirIcons() {
  return icons("velmir", drawVelmirIcon);
}

std::vector<Picture> zinkoIcons() {
  return icons("zinko", drawZinkoIcon);
}

}  // namespace art

// The eleven card faces of the two-seat game, picture i showing value i - 1.
#pragma once

#include <cairo.h>

#include <vector>

#include "art/family.h"

namespace art {

inline constexpr int kVelmirWidth = 150;
inline constexpr int kVelmirHeight = 200;
inline constexpr int kVelmirValues = 11;  // face values 0 to 10
inline constexpr int kVelmirPipSlots = 10;

struct Point {
  double x, y;
};

// Centre of pip slot 0-9 on a card; value v fills slots 0 to v - 1 and leaves the rest hollow.
Point velmirPipCentre(int slot);

// What a face shows and how heavily it is drawn, in card units. The games' pictures use the
// defaults; the icons draw cards a few dozen pixels tall, where the pips and fine lines would
// only blur, so there they leave those out and thicken the rim and the numeral.
struct VelmirCardStyle {
  double rim = 3;  // width of the border
  double numeralOutline = 20;
  double numeralFill = 13;
  bool numeral = true;
  bool pips = true;       // the two rows of pips
  bool innerLine = true;  // the thin line inside the rim
};

// Draws the face of value 0-10 onto a transparent kVelmirWidth x kVelmirHeight surface.
void drawVelmirCard(cairo_t* cr, int value, const VelmirCardStyle& style = {});

std::vector<Picture> velmirPictures();

}  // namespace art

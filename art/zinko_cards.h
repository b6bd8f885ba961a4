// The card-matching game's pictures: a 9 x 9 sheet of the 81 faces, and the back.
#pragma once

#include <cairo.h>

#include <vector>

#include "art/family.h"
#include "zinko/attributes.h"

namespace art {

inline constexpr int kZinkoCell = 111;
inline constexpr int kZinkoColumns = 9;
inline constexpr int kZinkoCards = zinko::kDeckSize;

// How card n looks: each property takes the values 0-2.
struct ZinkoLook {
  int count;   // symbols on the card, minus one
  int shape;   // 0 capsule, 1 diamond, 2 wave
  int colour;  // 0 vermillion, 1 bluish green, 2 blue
  int fill;    // 0 outline only, 1 striped, 2 solid
};

// Card n's four attributes, each 0-2: the game's own mapping, so the sheet follows its frame order.
using ZinkoAttributes = zinko::Attributes;
ZinkoAttributes zinkoAttributes(int n);
ZinkoLook zinkoLook(int n);

// Line weights of a face, in cell units. The games' pictures use the defaults; the icons draw
// cards a few dozen pixels wide and use heavier lines and wider stripes there.
struct ZinkoStrokes {
  double border = 3;  // half of it shows, inside the card
  double outline = 3.5;
  // Stripes across a striped symbol; wide enough to survive the smallest drawing scale, 0.72.
  double stripePitch = 5;
  double stripeWidth = 2.2;
};

// Draw card n's face, or the back, in the cell whose top-left corner is the origin.
void drawZinkoFace(cairo_t* cr, int n);
// The face of any look, in the same cell.
void drawZinkoCard(cairo_t* cr, const ZinkoLook& look, const ZinkoStrokes& strokes = {});
void drawZinkoBack(cairo_t* cr);

std::vector<Picture> zinkoPictures();

}  // namespace art

// Desktop icons of the two games: <game>-48.png, <game>-128.png, <game>-256.png and the scalable
// <game>.svg, each drawn as vectors at its own size from the card drawing code. Below
// kIconBoldBelow pixels the cards are drawn plainer and heavier, so they still read.
#pragma once

#include <cairo.h>

#include <array>
#include <vector>

#include "art/family.h"

namespace art {

inline constexpr std::array<int, 3> kIconSizes = {48, 128, 256};
inline constexpr int kIconSvgSize = 256;  // the SVG's nominal size
inline constexpr int kIconBoldBelow = 96;

// Draw the icon onto a transparent size x size surface.
void drawVelmirIcon(cairo_t* cr, int size);
void drawZinkoIcon(cairo_t* cr, int size);

std::vector<Picture> velmirIcons();
std::vector<Picture> zinkoIcons();

}  // namespace art

#pragma once
// Reads back a light text on a dark or coloured ground from the pixels of a shown frame, glyph by
// glyph against the font: what the player sees, not what the game meant to draw. Each font pixel
// is read at the middle of the place it covers, so a text drawn a little larger than its font
// (smoothed) reads as well as one drawn pixel for pixel.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/font.h"
#include "platform/testing/session.h"

namespace draw_test {

// Whether a pixel is the text's light: every channel bright (the bands behind texts are not).
inline bool isTextLight(platform::testing::Frame::Pixel p) {
  return std::min({p.r, p.g, p.b}) >= 200;
}

// The glyph whose pixels are exactly the lit ones of the cell that starts `cell` glyphs right of
// (x, y), drawn at the scale: ' ' for an empty cell, '?' where no glyph fits.
inline char glyphAt(const platform::testing::Frame& frame, double x, double y, int cell,
                    double scale) {
  std::array<std::uint8_t, platform::kGlyphHeight> lit{};
  for (int row = 0; row < platform::kGlyphHeight; ++row) {
    for (int column = 0; column < platform::kGlyphWidth; ++column) {
      const double u = (cell * platform::kGlyphWidth + column + 0.5) * scale;
      const double v = (row + 0.5) * scale;
      if (isTextLight(frame.at(static_cast<int>(x + u), static_cast<int>(y + v))))
        lit[row] |= 0x80 >> column;
    }
  }
  for (int code = platform::kFirstGlyph; code < platform::kLastGlyph; ++code)
    if (platform::glyphRows(static_cast<unsigned char>(code)) == lit)
      return static_cast<char>(code);
  return '?';
}

// The text of up to `cells` glyphs from (x, y) at the scale, trailing blanks dropped. Read further
// than the text wanted, so that a longer text shows as longer.
inline std::string textAt(const platform::testing::Frame& frame, double x, double y, int cells,
                          double scale = 1) {
  std::string text;
  for (int i = 0; i < cells; ++i) text += glyphAt(frame, x, y, i, scale);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace draw_test

#pragma once
// Finds text in a picture as the built-in font draws it at a whole scale: every pixel of every
// glyph's cell must be exactly what the font says, lit in one colour or clearly not lit. A glyph
// smoothed, squeezed or cut by scaling matches nowhere.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/testing/session.h"

namespace draw_test {

struct TextFound {
  int x = -1, y = -1;  // the top-left corner of the first glyph's cell
  platform::testing::Frame::Pixel colour{};
};

// Where `text` is drawn at `scale`: every place, top to bottom, left to right.
inline std::vector<TextFound> findText(const platform::testing::Frame& frame,
                                       const std::string& text, int scale) {
  struct Offset {
    int x, y;
  };
  std::vector<Offset> lit, unlit;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto& rows = platform::glyphRows(static_cast<unsigned char>(text[i]));
    for (int row = 0; row < platform::kGlyphHeight * scale; ++row)
      for (int column = 0; column < platform::kGlyphWidth * scale; ++column) {
        const Offset at{static_cast<int>(i) * platform::kGlyphWidth * scale + column, row};
        const bool on = rows[row / scale] & (0x80 >> (column / scale));
        (on ? lit : unlit).push_back(at);
      }
  }
  std::vector<TextFound> found;
  if (lit.empty()) return found;
  const int width = static_cast<int>(text.size()) * platform::kGlyphWidth * scale;
  const int height = platform::kGlyphHeight * scale;
  const auto near = [](platform::testing::Frame::Pixel a, platform::testing::Frame::Pixel b,
                       int within) {
    return std::abs(a.r - b.r) <= within && std::abs(a.g - b.g) <= within &&
           std::abs(a.b - b.b) <= within;
  };
  for (int y = 0; y + height <= frame.height; ++y)
    for (int x = 0; x + width <= frame.width; ++x) {
      const auto colour = frame.at(x + lit[0].x, y + lit[0].y);
      if (colour.r + colour.g + colour.b < 3 * 96) continue;  // text on the dark page is light
      bool match = true;
      for (const Offset& o : lit)
        if (!near(frame.at(x + o.x, y + o.y), colour, 3)) {
          match = false;
          break;
        }
      for (std::size_t i = 0; match && i < unlit.size(); ++i)
        if (near(frame.at(x + unlit[i].x, y + unlit[i].y), colour, 60)) match = false;
      if (match) found.push_back({x, y, colour});
    }
  return found;
}

}  // namespace draw_test

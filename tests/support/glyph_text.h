#pragma once
// Finds text in a picture as the built-in font draws it at a whole scale: every pixel of every
// glyph's cell must be exactly what the font says, lit in one colour or clearly not lit. A glyph
// smoothed, squeezed or cut by scaling matches nowhere.
#include <algorithm>
#include <cstddef>
#include <cstdint>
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
  // Lit and unlit pixels taken in turn, so that a place that is not the text fails early.
  struct Check {
    std::ptrdiff_t at;  // bytes from the cell's corner
    bool on;
  };
  std::vector<Check> checks;
  const auto bytesTo = [&frame](Offset o) {
    return (static_cast<std::ptrdiff_t>(o.y) * frame.width + o.x) * 4;
  };
  for (std::size_t i = 0; i < std::max(lit.size(), unlit.size()); ++i) {
    if (i < lit.size()) checks.push_back({bytesTo(lit[i]), true});
    if (i < unlit.size()) checks.push_back({bytesTo(unlit[i]), false});
  }
  const auto near = [](const std::uint8_t* a, const std::uint8_t* b, int within) {
    return std::abs(a[0] - b[0]) <= within && std::abs(a[1] - b[1]) <= within &&
           std::abs(a[2] - b[2]) <= within;
  };
  for (int y = 0; y + height <= frame.height; ++y)
    for (int x = 0; x + width <= frame.width; ++x) {
      const std::uint8_t* corner = frame.rgba.data() + bytesTo({x, y});
      const std::uint8_t* colour = corner + checks[0].at;
      if (colour[0] + colour[1] + colour[2] < 3 * 96) continue;  // text on the page is light
      bool match = true;
      for (const Check& check : checks)
        if (near(corner + check.at, colour, check.on ? 3 : 60) != check.on) {
          match = false;
          break;
        }
      if (match) found.push_back({x, y, {colour[0], colour[1], colour[2], colour[3]}});
    }
  return found;
}

}  // namespace draw_test

#include "platform/font.h"

namespace platform {

// Glyphs of the codes 32-126, made at build time from the Spleen 8x16 font (BSD licence).
extern const std::uint8_t kFontGlyphs[95][16];

const std::array<std::uint8_t, kGlyphHeight>& glyphRows(unsigned char code) {
  static const auto table = [] {
    std::array<std::array<std::uint8_t, kGlyphHeight>, 96> rows{};  // the last one, 127, blank
    for (int glyph = 0; glyph < 95; ++glyph)
      for (int row = 0; row < kGlyphHeight; ++row) rows[glyph][row] = kFontGlyphs[glyph][row];
    return rows;
  }();
  static const std::array<std::uint8_t, kGlyphHeight> blank{};
  if (code < kFirstGlyph || code > kLastGlyph) return blank;
  return table[code - kFirstGlyph];
}

}  // namespace platform

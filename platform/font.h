#pragma once
// The built-in 8x16 bitmap font: codes 32-126 draw, 127 draws blank, others are skipped.
#include <array>
#include <cstdint>

namespace platform {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr int kFirstGlyph = 32;
constexpr int kLastGlyph = 127;

// Whether the character takes a place on the line (drawn or blank).
constexpr bool glyphAdvances(unsigned char code) {
  return code >= kFirstGlyph && code <= kLastGlyph;
}

// Row bits of a glyph, top row first, leftmost pixel in the top bit; all zero for 127.
const std::array<std::uint8_t, kGlyphHeight>& glyphRows(unsigned char code);

}  // namespace platform

#pragma once
// PNG decoding to 8-bit RGBA through libpng. No gamma is applied.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::detail {

struct DecodedPng {
  int width = 0, height = 0;
  bool hasAlpha = false;           // an alpha channel or tRNS in the file
  std::vector<std::uint8_t> rgba;  // width * height * 4, rows top to bottom
};

// Largest picture accepted; larger ones are refused before any pixel memory is allocated.
constexpr int kMaxPngSide = 8192;
constexpr std::uint64_t kMaxPngBytes = 64ull << 20;

// Every colour type and bit depth, interlaced or not; palettes and low depths expanded, grey to
// RGB, tRNS to alpha, 16-bit reduced to 8. Any failure gives nothing and leaks nothing.
std::optional<DecodedPng> decodePngFile(const std::string& path);
std::optional<DecodedPng> decodePngMemory(const std::uint8_t* data, std::size_t size);

}  // namespace platform::detail

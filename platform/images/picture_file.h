#pragma once
// A picture file read whole and decoded. Its bytes are kept beside the picture, so that pixels
// let go once uploaded can be decoded again when asked for, without the file.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/images/png_decode.h"

namespace platform::detail {

struct PictureFile {
  std::vector<std::uint8_t> bytes;  // the whole file; empty when it is too large to keep
  std::optional<DecodedPng> decoded;
};

PictureFile readPictureFile(const std::string& path);

}  // namespace platform::detail

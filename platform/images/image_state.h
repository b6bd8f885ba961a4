#pragma once
// The images room's state: the settings for images made from now on, and the images waiting for
// their texture page.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace platform::detail {

// Settings for images made from now on.
struct ImageSettings {
  std::uint8_t maskRed = 0, maskGreen = 0, maskBlue = 0;
  bool autoMidHandle = false;
  // Images not yet drawn: the first drawing puts them all in one texture page.
  std::vector<const TImage*> waiting;
};

}  // namespace platform::detail

#pragma once
// One drawing call of a frame with the whole drawing state it was made in. The platform keeps
// the calls of the frame being drawn and of the frame on screen, to know a frame that would show
// nothing new; the test session hands the latter to tests (as testing::DrawCall).

// The platform itself and the test session's users read this; the games do not.
#if !defined(CARDGAMES_PLATFORM_INSIDE) && !defined(CARDGAMES_TEST_SESSION)
#error \
    "the platform's rooms belong to the platform layer; games include only the headers in platform/"
#endif

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace platform {
class TImage;
}

namespace platform::detail {

struct DrawCall {
  enum class Kind { kClear, kImage, kText, kRectangle, kPolygon };
  Kind kind = Kind::kClear;
  TCanvas style;                  // colour, alpha, blend mode, rotation, scale and matrix
  const TImage* image = nullptr;  // kImage
  int frame = 0;                  // kImage
  double x = 0, y = 0;            // where the image's handle or the top-left corner lands
  double width = 0, height = 0;   // kRectangle
  std::string text;               // kText
  std::vector<float> points;      // kPolygon, x, y pairs
  bool operator==(const DrawCall&) const = default;
};

}  // namespace platform::detail

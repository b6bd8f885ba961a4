#pragma once
// One drawing call of a frame with the whole drawing state it was made in. The platform keeps
// the calls of the frame being drawn and of the frame on screen, to know a frame that would show
// nothing new; the headless session hands the latter to tests.
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace platform {
class TImage;
}

namespace platform::testing {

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

}  // namespace platform::testing

#pragma once
// The focus ring as a shown frame draws it, read from the frame's drawing calls.
#include <optional>
#include <vector>

#include "platform/canvas.h"
#include "platform/testing/session.h"

namespace draw_test {

// The box inside a focus ring.
struct RingBox {
  int x, y, w, h;
  bool holds(int px, int py) const { return x < px && px < x + w && y < py && py < y + h; }
};

// The ring whose light colour is `light`: its edges come top, bottom, left, right, 3 pixels
// thick, just outside the box, drawn unturned at scale 1.
inline std::optional<RingBox> focusRing(const std::vector<platform::testing::DrawCall>& calls,
                                        platform::Rgb light) {
  for (std::size_t i = 0; i + 2 < calls.size(); ++i) {
    const auto& call = calls[i];
    const platform::TCanvas& s = call.style;
    if (call.kind == platform::testing::DrawCall::Kind::kRectangle && s.red == light.red &&
        s.green == light.green && s.blue == light.blue && call.height == 3 && s.rotation == 0 &&
        s.scaleX == 1 && s.scaleY == 1) {
      return RingBox{static_cast<int>(call.x) + 3, static_cast<int>(call.y) + 3,
                     static_cast<int>(call.width) - 6, static_cast<int>(calls[i + 2].height)};
    }
  }
  return std::nullopt;
}

}  // namespace draw_test

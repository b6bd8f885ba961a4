#pragma once
// Textures belong to the renderer that made them and go when it goes. Whatever keeps textures
// carries a stamp of the renderer it made them for and asks it before using them.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

namespace platform::detail {

class RendererStamp {
 public:
  // True when the textures kept are gone with an older renderer (or none were made yet); from
  // then on the stamp names the current renderer.
  bool renew();
  // Whether textures made under this stamp still belong to the current renderer.
  bool current() const;

 private:
  unsigned generation_ = 0;  // the renderer's generation, 0 for none yet
};

}  // namespace platform::detail

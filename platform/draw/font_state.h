#pragma once
// The draw room's font: its glyphs as one picture in a texture page.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include "platform/render/renderer_stamp.h"
#include "platform/render/texture_pages.h"

namespace platform::detail {

// The font's glyphs as one picture in a texture page without smoothing.
struct FontGlyphs {
  TextureRegion region;
  RendererStamp stamp;
};

}  // namespace platform::detail

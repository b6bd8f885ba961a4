#pragma once
// Texture pages shared by every picture, so that drawings of different pictures still go to the
// renderer in one batch. Each picture is copied into a page with a border of its own edge
// pixels, so smooth scaling at its edges looks as it would in a texture of its own.

// clang-format off
#include "platform/detail/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/detail/renderer_stamp.h"

namespace platform {

struct TextureRegion {
  SDL_Texture* texture = nullptr;
  int x = 0, y = 0;  // top-left of the pixels inside the texture
  int textureWidth = 0, textureHeight = 0;
};

class TextureAtlas {
 public:
  // Smooth pages hold the card pictures; sharp ones little more than the font.
  static constexpr int kPageWidth = 2048, kPageHeight = 1024;
  static constexpr int kSharpPageWidth = 512, kSharpPageHeight = 256;
  static constexpr int kBorder = 2;
  static constexpr int kLargestPage = 4096;  // larger pictures get a texture of their own

  ~TextureAtlas();
  // A copy of the pixels (RGBA rows, stride bytes apart) in a page of the given filtering;
  // a region with no texture when the picture is larger than a page.
  TextureRegion place(const std::uint8_t* rgba, int width, int height, int stride, bool filtered);
  // New pixels for a placed region of the same size.
  void update(const TextureRegion& region, const std::uint8_t* rgba, int width, int height,
              int stride);
  // A block of opaque white in the page of that texture, or in the first smooth page when the
  // texture is no page: rectangles and polygons then join the batch that is waiting.
  TextureRegion white(SDL_Texture* preferred);
  // Forgets every page; called when their renderer goes away.
  void reset(bool destroyTextures);

 private:
  struct Page {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool filtered = false;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    TextureRegion white;
  };
  Page* newPage(bool filtered, int width, int height);
  bool reserve(Page& page, int width, int height, int& x, int& y);

  std::vector<Page> pages_;
  detail::RendererStamp stamp_;
};

// The atlas of the current renderer.
TextureAtlas& textureAtlas();

}  // namespace platform

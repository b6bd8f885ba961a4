#pragma once
// Texture pages shared by every picture, so that drawings of different pictures still go to the
// renderer in one batch. Each picture is copied into a page with a gutter of its own edge
// pixels, so smooth scaling at its edges looks as it would in a texture of its own.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/renderer_stamp.h"
#include "platform/render/shelf_pack.h"

namespace platform::detail {

struct TextureRegion {
  SDL_Texture* texture = nullptr;
  int x = 0, y = 0;  // top-left of the pixels inside the texture
  int textureWidth = 0, textureHeight = 0;
};

// Pixels to be copied into a page: RGBA rows, stride bytes apart.
struct PagePicture {
  const std::uint8_t* rgba = nullptr;
  int width = 0, height = 0, stride = 0;
};

class TexturePages {
 public:
  static constexpr int kGutter = 2;
  static constexpr int kLargestPage = 4096;  // larger pictures get a texture of their own
  // Pages are no larger than what they hold needs. A page made for one picture has room for a
  // few more of its kind; the smallest page holds the white block alone.
  static constexpr int kSmallestSide = 16, kRoomySmoothSide = 512, kRoomySharpSide = 64;

  ~TexturePages();
  // A copy of the pixels in a page of the given filtering; a region with no texture when the
  // picture is larger than a page.
  TextureRegion place(const std::uint8_t* rgba, int width, int height, int stride, bool filtered);
  // Copies of all the pictures in new pages made to their measure, each filled with one upload:
  // the pictures known before the first drawing cost one page, not one per picture. The regions
  // in the same order; one with no texture for a picture larger than a page. `copied` hears of
  // each picture whose pixels are no longer needed.
  std::vector<TextureRegion> placeTogether(const std::vector<PagePicture>& pictures, bool filtered,
                                           const std::function<void(std::size_t)>& copied = {});
  // New pixels for a placed region of the same size.
  void update(const TextureRegion& region, const std::uint8_t* rgba, int width, int height,
              int stride);
  // A block of opaque white in the page of that texture, or in the largest smooth page when the
  // texture is no page: rectangles and polygons then join the batch that is waiting.
  TextureRegion white(SDL_Texture* preferred);
  // Forgets every page; called when their renderer goes away.
  void reset(bool destroyTextures);

 private:
  struct Page {
    SDL_Texture* texture = nullptr;
    bool filtered = false;
    ShelfSpace space;
    TextureRegion white;
  };
  // An empty page of the given size, its white block reserved but not yet uploaded.
  Page* newPage(bool filtered, const ShelfSpace& size);
  // A page for the one picture, its white block uploaded.
  Page* pageForOne(bool filtered, int width, int height);
  bool reserve(Page& page, int width, int height, int& x, int& y);
  // How many of the pictures from `first` on one page holds, and the page's size.
  std::size_t fitting(const std::vector<PagePicture>& pictures, std::size_t first,
                      ShelfSpace& size) const;

  std::vector<Page> pages_;
  detail::RendererStamp stamp_;
};

// The texture pages of the current renderer.
TexturePages& texturePages();

}  // namespace platform::detail

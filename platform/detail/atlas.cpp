#include "platform/detail/atlas.h"

#include <algorithm>

#include "platform/detail/state.h"

namespace platform {

TextureAtlas::~TextureAtlas() {
  pages_.clear();
}

void TextureAtlas::reset(bool destroyTextures) {
  if (destroyTextures)
    for (Page& page : pages_) SDL_DestroyTexture(page.texture);
  pages_.clear();
}

// A page of the usual size for its kind, or larger when the first picture needs it.
TextureAtlas::Page* TextureAtlas::newPage(bool filtered, int width, int height) {
  SDL_Renderer* renderer = detail::display().renderer;
  if (!renderer) return nullptr;
  int pageWidth = filtered ? kPageWidth : kSharpPageWidth;
  int pageHeight = filtered ? kPageHeight : kSharpPageHeight;
  while (pageWidth < width + 2 * kBorder) pageWidth *= 2;
  while (pageHeight < height + 2 * kBorder + 4 + 2 * kBorder) pageHeight *= 2;
  if (pageWidth > kLargestPage || pageHeight > kLargestPage) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, pageWidth, pageHeight);
  if (!texture) return nullptr;
  SDL_SetTextureScaleMode(texture, filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  Page fresh;
  fresh.texture = texture;
  fresh.width = pageWidth;
  fresh.height = pageHeight;
  fresh.filtered = filtered;
  pages_.push_back(fresh);
  Page& page = pages_.back();
  // Every page starts with a small white block for rectangles and polygons.
  const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  int x = 0, y = 0;
  reserve(page, 4, 4, x, y);
  page.white = TextureRegion{texture, x, y, pageWidth, pageHeight};
  update(page.white, white.data(), 4, 4, 16);
  return &page;
}

// Shelves: pictures go left to right in rows as high as their highest picture.
bool TextureAtlas::reserve(Page& page, int width, int height, int& x, int& y) {
  const int w = width + 2 * kBorder, h = height + 2 * kBorder;
  if (w > page.width || h > page.height) return false;
  if (page.shelfX + w > page.width) {
    page.shelfY += page.shelfHeight;
    page.shelfX = 0;
    page.shelfHeight = 0;
  }
  if (page.shelfY + h > page.height) return false;
  x = page.shelfX + kBorder;
  y = page.shelfY + kBorder;
  page.shelfX += w;
  page.shelfHeight = std::max(page.shelfHeight, h);
  return true;
}

TextureRegion TextureAtlas::place(const std::uint8_t* rgba, int width, int height, int stride,
                                  bool filtered) {
  if (stamp_.renew()) reset(false);  // the old pages went with their renderer
  int x = 0, y = 0;
  Page* target = nullptr;
  for (Page& page : pages_)
    if (page.filtered == filtered && reserve(page, width, height, x, y)) {
      target = &page;
      break;
    }
  if (!target) {
    target = newPage(filtered, width, height);
    if (!target || !reserve(*target, width, height, x, y)) return {};
  }
  TextureRegion region{target->texture, x, y, target->width, target->height};
  update(region, rgba, width, height, stride);
  return region;
}

void TextureAtlas::update(const TextureRegion& region, const std::uint8_t* rgba, int width,
                          int height, int stride) {
  if (!region.texture) return;
  detail::flushDrawing();  // drawings waiting in the batch still show the old pixels
  // The pixels go up as they are; only the thin border around them is put together here, so a
  // large picture needs no second copy in memory.
  const SDL_Rect inside{region.x, region.y, width, height};
  SDL_UpdateTexture(region.texture, &inside, rgba, stride);
  const int b = kBorder;
  auto strip = [&](int left, int top, int w, int h) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int sourceX = std::min(std::max(left + x - region.x, 0), width - 1);
        const int sourceY = std::min(std::max(top + y - region.y, 0), height - 1);
        std::copy_n(rgba + static_cast<std::size_t>(sourceY) * stride + sourceX * 4, 4,
                    pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4);
      }
    const SDL_Rect rect{left, top, w, h};
    SDL_UpdateTexture(region.texture, &rect, pixels.data(), w * 4);
  };
  strip(region.x - b, region.y - b, width + 2 * b, b);       // above, corners included
  strip(region.x - b, region.y + height, width + 2 * b, b);  // below
  strip(region.x - b, region.y, b, height);                  // left
  strip(region.x + width, region.y, b, height);              // right
}

TextureRegion TextureAtlas::white(SDL_Texture* preferred) {
  if (stamp_.renew()) reset(false);
  for (const Page& page : pages_)
    if (page.texture == preferred) return page.white;
  for (const Page& page : pages_)
    if (page.filtered) return page.white;
  Page* page = newPage(true, 4, 4);
  return page ? page->white : TextureRegion{};
}

}  // namespace platform

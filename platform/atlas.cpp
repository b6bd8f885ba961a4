/*
 * Packs many small pictures into a few large textures, so that drawings from different pictures
 * can share one batch. A picture goes to a page with its own filtering, where a shelf allocator
 * finds room, and its pixels are uploaded with a border of repeated edge pixels. The regions
 * handed out hold plain texture pointers and are good only while the renderer that made the page
 * lives. place() and white() compare the display's generation first and forget the old pages when
 * it has changed.
 */
#include "platform/atlas.h"

#include "platform/internal.h"

namespace platform {

namespace {

// The pixels with their edge pixels repeated kBorder times on every side.
std::vector<std::uint8_t> withBorder(const std::uint8_t* rgba, int width, int height, int stride, int border) {
  // The stride is in bytes and may exceed width * 4; the result is tightly packed. Width and
  // height must be at least 1, since the clamps below take height - 1 and width - 1 as the last
  // index.
  const int outWidth = width + 2 * border, outHeight = height + 2 * border;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(outWidth) * outHeight * 4);
  for (int y = 0; y < outHeight; ++y) {
    // With height 4 and border 2, output rows 0 to 7 read source rows 0, 0, 0, 1, 2, 3, 3, 3.
    // Smoothing at a picture's edge thus meets its own colour and not its neighbour's.
    const int sourceY = std::min(std::max(y - border, 0), height - 1);
    const std::uint8_t* sourceRow = rgba + static_cast<std::size_t>(sourceY) * stride;
    std::uint8_t* row = out.data() + static_cast<std::size_t>(y) * outWidth * 4;
    for (int x = 0; x < outWidth; ++x) {
      const int sourceX = std::min(std::max(x - border, 0), width - 1);
      std::copy_n(sourceRow + sourceX * 4, 4, row + x * 4);
    }
  }
  return out;
}

}  // namespace

TextureAtlas& textureAtlas() {
  static TextureAtlas atlas;
  return atlas;
}

// Drops only the records and makes no SDL call, as the textures belong to their renderer and end
// with it.
TextureAtlas::~TextureAtlas() { pages_.clear(); }

// Pass true only while the renderer that made the pages still lives; pass false once it is gone,
// because it took its textures along. Either way, regions handed out earlier must not be used
// again.
void TextureAtlas::reset(bool destroyTextures) {
  if (destroyTextures)
    for (Page& page : pages_) SDL_DestroyTexture(page.texture);
  pages_.clear();
}

TextureAtlas::Page* TextureAtlas::newPage(bool filtered) {
  SDL_Renderer* renderer = detail::display().renderer;
  if (!renderer) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           kPageWidth, kPageHeight);
  if (!texture) return nullptr;
  SDL_SetTextureScaleMode(texture, filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  Page fresh;
  fresh.texture = texture;
  fresh.filtered = filtered;
  pages_.push_back(fresh);
  Page& page = pages_.back();
  // Every page starts with a small white block for rectangles and polygons.
  const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  int x = 0, y = 0;
  // This is the first reservation on an empty page, so the block takes the start of the first
  // shelf.
  reserve(page, 4, 4, x, y);
  auto bordered = withBorder(white.data(), 4, 4, 16, kBorder);
  const SDL_Rect rect{x - kBorder, y - kBorder, 4 + 2 * kBorder, 4 + 2 * kBorder};
  // Uploaded without flushing the batch, since no waiting drawing can use a texture made just now.
  SDL_UpdateTexture(texture, &rect, bordered.data(), rect.w * 4);
  page.white = TextureRegion{texture, x, y, kPageWidth, kPageHeight};
  return &page;
}

// Shelves: pictures go left to right in rows as high as their highest picture.
bool TextureAtlas::reserve(Page& page, int width, int height, int& x, int& y) {
  // The border is part of the space taken, but x and y return the corner of the picture itself,
  // inside the border.
  const int w = width + 2 * kBorder, h = height + 2 * kBorder;
  if (w > kPageWidth || h > kPageHeight) return false;
  // A picture that does not fit in the rest of the row closes the shelf, and the next one starts
  // below its highest picture. Space left on a closed shelf is not filled later.
  if (page.shelfX + w > kPageWidth) {
    page.shelfY += page.shelfHeight;
    page.shelfX = 0;
    page.shelfHeight = 0;
  }
  if (page.shelfY + h > kPageHeight) return false;
  x = page.shelfX + kBorder;
  y = page.shelfY + kBorder;
  page.shelfX += w;
  page.shelfHeight = std::max(page.shelfHeight, h);
  return true;
}

TextureRegion TextureAtlas::place(const std::uint8_t* rgba, int width, int height, int stride, bool filtered) {
  if (generation_ != detail::display().generation) {
    reset(false);  // the old pages went with their renderer
    generation_ = detail::display().generation;
  }
  if (width + 2 * kBorder > kPageWidth || height + 2 * kBorder > kPageHeight) return {};
  int x = 0, y = 0;
  Page* target = nullptr;
  // reserve() takes the space when it succeeds, so the search must stop at the first page that has
  // room.
  for (Page& page : pages_)
    if (page.filtered == filtered && reserve(page, width, height, x, y)) {
      target = &page;
      break;
    }
  if (!target) {
    target = newPage(filtered);
    if (!target || !reserve(*target, width, height, x, y)) return {};
  }
  TextureRegion region{target->texture, x, y, kPageWidth, kPageHeight};
  update(region, rgba, width, height, stride);
  return region;
}

// The size must be the one the region was placed with: the rectangle written is worked out from
// it, and a larger one would run into neighbouring pictures.
void TextureAtlas::update(const TextureRegion& region, const std::uint8_t* rgba, int width, int height,
                          int stride) {
  if (!region.texture) return;
  detail::flushDrawing();  // drawings waiting in the batch still show the old pixels
  auto bordered = withBorder(rgba, width, height, stride, kBorder);
  const SDL_Rect rect{region.x - kBorder, region.y - kBorder, width + 2 * kBorder, height + 2 * kBorder};
  SDL_UpdateTexture(region.texture, &rect, bordered.data(), rect.w * 4);
}

TextureRegion TextureAtlas::white(SDL_Texture* preferred) {
  if (generation_ != detail::display().generation) {
    reset(false);
    generation_ = detail::display().generation;
  }
  // The preferred page lets a fill join the waiting batch instead of forcing a flush. A null
  // preference matches no page, as pages are only added with a texture.
  for (const Page& page : pages_)
    if (page.texture == preferred) return page.white;
  for (const Page& page : pages_)
    if (page.filtered) return page.white;
  Page* page = newPage(true);
  return page ? page->white : TextureRegion{};
}

}  // namespace platform

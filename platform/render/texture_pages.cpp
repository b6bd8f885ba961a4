#include "platform/render/texture_pages.h"

#include <algorithm>

#include "platform/frame/state.h"
#include "platform/render/edge_pixels.h"
#include "platform/render/renderer_setup.h"

namespace platform::detail {

namespace {

constexpr int kWhiteSide = 4;

// A block of the picture with its gutter.
BlockSize withGutter(int width, int height) {
  return BlockSize{width + 2 * TexturePages::kGutter, height + 2 * TexturePages::kGutter};
}

detail::PixelRows rowsOf(const PagePicture& picture) {
  return {picture.rgba, picture.width, picture.height, static_cast<std::size_t>(picture.stride)};
}

// Copies the picture into `page` (pageStride bytes a row) with its inside at (left, top),
// surrounded by a gutter of copies of its edge pixels.
void copyWithGutter(std::uint8_t* page, std::size_t pageStride, int left, int top,
                    const PagePicture& picture) {
  const int b = TexturePages::kGutter;
  detail::copyExtended(rowsOf(picture), {-b, -b, picture.width + 2 * b, picture.height + 2 * b},
                       page + static_cast<std::size_t>(top - b) * pageStride + (left - b) * 4,
                       pageStride);
}

}  // namespace

TexturePages::~TexturePages() {
  pages_.clear();
}

void TexturePages::reset(bool destroyTextures) {
  if (destroyTextures)
    for (Page& page : pages_) SDL_DestroyTexture(page.texture);
  pages_.clear();
}

TexturePages::Page* TexturePages::newPage(bool filtered, const ShelfSpace& size) {
  if (size.width <= 0) return nullptr;
  SDL_Texture* texture = detail::makeTexture(detail::display().renderer, size.width, size.height,
                                             {.smooth = filtered});
  if (!texture) return nullptr;
  Page fresh;
  fresh.texture = texture;
  fresh.filtered = filtered;
  fresh.space = ShelfSpace{size.width, size.height};
  pages_.push_back(fresh);
  Page& page = pages_.back();
  // Every page starts with a small white block for rectangles and polygons.
  int x = 0, y = 0;
  reserve(page, kWhiteSide, kWhiteSide, x, y);
  page.white = TextureRegion{texture, x, y, size.width, size.height};
  return &page;
}

TexturePages::Page* TexturePages::pageForOne(bool filtered, int width, int height) {
  const ShelfSpace size =
      pageToHold({withGutter(kWhiteSide, kWhiteSide), withGutter(width, height)},
                 width <= kWhiteSide ? kSmallestSide
                 : filtered          ? kRoomySmoothSide
                                     : kRoomySharpSide,
                 kLargestPage);
  Page* page = newPage(filtered, size);
  if (!page) return nullptr;
  const std::vector<std::uint8_t> white(kWhiteSide * kWhiteSide * 4, 255);
  update(page->white, white.data(), kWhiteSide, kWhiteSide, kWhiteSide * 4);
  return page;
}

bool TexturePages::reserve(Page& page, int width, int height, int& x, int& y) {
  const BlockSize block = withGutter(width, height);
  if (!page.space.take(block.width, block.height, x, y)) return false;
  x += kGutter;
  y += kGutter;
  return true;
}

TextureRegion TexturePages::place(const std::uint8_t* rgba, int width, int height, int stride,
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
    target = pageForOne(filtered, width, height);
    if (!target || !reserve(*target, width, height, x, y)) return {};
  }
  TextureRegion region{target->texture, x, y, target->space.width, target->space.height};
  update(region, rgba, width, height, stride);
  return region;
}

std::size_t TexturePages::fitting(const std::vector<PagePicture>& pictures, std::size_t first,
                                  ShelfSpace& size) const {
  std::vector<BlockSize> blocks{withGutter(kWhiteSide, kWhiteSide)};
  for (std::size_t i = first; i < pictures.size(); ++i)
    blocks.push_back(withGutter(pictures[i].width, pictures[i].height));
  // Fewer and fewer pictures until a page holds them; rarely more than one try.
  for (std::size_t count = pictures.size() - first; count > 0; --count) {
    blocks.resize(count + 1);
    size = pageToHold(blocks, kSmallestSide, kLargestPage);
    if (size.width > 0) return count;
  }
  return 0;
}

std::vector<TextureRegion> TexturePages::placeTogether(
    const std::vector<PagePicture>& pictures, bool filtered,
    const std::function<void(std::size_t)>& copied) {
  if (stamp_.renew()) reset(false);
  std::vector<TextureRegion> regions(pictures.size());
  std::size_t first = 0;
  while (first < pictures.size()) {
    ShelfSpace size;
    const std::size_t count = fitting(pictures, first, size);
    if (count == 0) {  // too large for any page
      ++first;
      continue;
    }
    // The page's pixels are put together first and go up in one piece (the rows and columns in
    // use, gutters included); each picture may let its own pixels go once copied, before the
    // page takes its memory.
    Page layout{nullptr, filtered, ShelfSpace{size.width, size.height}, {}};
    int whiteX = 0, whiteY = 0;
    reserve(layout, kWhiteSide, kWhiteSide, whiteX, whiteY);
    int usedWidth = whiteX + kWhiteSide + kGutter;
    for (std::size_t i = 0; i < count; ++i) {
      const PagePicture& picture = pictures[first + i];
      TextureRegion& region = regions[first + i];
      reserve(layout, picture.width, picture.height, region.x, region.y);
      usedWidth = std::max(usedWidth, region.x + picture.width + kGutter);
    }
    const int usedHeight = layout.space.shelfY + layout.space.shelfHeight;
    const std::size_t stride = static_cast<std::size_t>(usedWidth) * 4;
    std::vector<std::uint8_t> pixels(stride * usedHeight, 0);
    const std::vector<std::uint8_t> white(kWhiteSide * kWhiteSide * 4, 255);
    copyWithGutter(pixels.data(), stride, whiteX, whiteY,
                   PagePicture{white.data(), kWhiteSide, kWhiteSide, kWhiteSide * 4});
    for (std::size_t i = 0; i < count; ++i) {
      copyWithGutter(pixels.data(), stride, regions[first + i].x, regions[first + i].y,
                     pictures[first + i]);
      if (copied) copied(first + i);
    }
    Page* page = newPage(filtered, size);
    if (!page) return regions;
    page->space = layout.space;
    // Nothing drawn yet can use a new page: the drawings waiting need not go first.
    const SDL_Rect used{0, 0, usedWidth, usedHeight};
    SDL_UpdateTexture(page->texture, &used, pixels.data(), static_cast<int>(stride));
    for (std::size_t i = first; i < first + count; ++i)
      regions[i] =
          TextureRegion{page->texture, regions[i].x, regions[i].y, size.width, size.height};
    first += count;
  }
  for (TextureRegion& region : regions)
    if (!region.texture) region = TextureRegion{};
  return regions;
}

void TexturePages::update(const TextureRegion& region, const std::uint8_t* rgba, int width,
                          int height, int stride) {
  if (!region.texture) return;
  detail::flushDrawing();  // drawings waiting in the batch still show the old pixels
  // The pixels go up as they are; only the thin gutter around them is put together here, so a
  // large picture needs no second copy in memory.
  const SDL_Rect inside{region.x, region.y, width, height};
  SDL_UpdateTexture(region.texture, &inside, rgba, stride);
  const PagePicture picture{rgba, width, height, stride};
  for (const detail::PixelBlock& block : detail::gutterBlocks(width, height, kGutter)) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(block.w) * block.h * 4);
    detail::copyExtended(rowsOf(picture), block, pixels.data(),
                         static_cast<std::size_t>(block.w) * 4);
    const SDL_Rect rect{region.x + block.x, region.y + block.y, block.w, block.h};
    SDL_UpdateTexture(region.texture, &rect, pixels.data(), block.w * 4);
  }
}

TextureRegion TexturePages::white(SDL_Texture* preferred) {
  if (stamp_.renew()) reset(false);
  for (const Page& page : pages_)
    if (page.texture == preferred) return page.white;
  // The largest smooth page (the later of equals): the one most of a frame's pictures are likely
  // to be drawn from.
  const Page* largest = nullptr;
  for (const Page& page : pages_)
    if (page.filtered && (!largest || page.space.width * page.space.height >=
                                          largest->space.width * largest->space.height))
      largest = &page;
  if (largest) return largest->white;
  Page* page = pageForOne(true, kWhiteSide, kWhiteSide);
  return page ? page->white : TextureRegion{};
}

}  // namespace platform::detail

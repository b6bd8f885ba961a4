/*
 * Turns picture files or blank sizes into images, hands out their pixels for writing, and moves
 * those pixels into renderer textures when an image is first drawn. Loading and creating both end
 * in ImageAccess::make, which checks the cells, lays them out and puts the image on a shared
 * waiting list. The first plain drawing empties that list for one kind of filtering and places the
 * group together. A loaded picture may then drop its pixels and decode its file's bytes again on
 * demand. Locking ends that for good, and unlocking sends the written pixels to the textures
 * already made.
 */
#include "platform/image.h"

#include <algorithm>

#include "platform/frame/state.h"
#include "platform/images/image_cells.h"
#include "platform/images/image_textures.h"
#include "platform/images/picture_file.h"
#include "platform/images/png_decode.h"
#include "platform/render/renderer_setup.h"
#include "platform/render/texture_pages.h"

namespace platform {

namespace {

detail::ImageSettings& settings() {
  return detail::state().images;
}

// Only the exact value -1 is replaced, giving 1 | 2 = 3. Left as it is, -1 has all bits set and
// would also count as mip-mapped and dynamic.
int effectiveFlags(int flags) {
  return flags == kImageDefault ? (kImageMasked | kImageFiltered) : flags;
}

// In a picture without alpha, pixels of the mask colour become transparent, coloured like the
// nearest kept pixel of their cell.
void applyMask(detail::DecodedPng& picture, int flags, int cellWidth, int cellHeight,
               const detail::PictureSource& mask) {
  // A picture with its own alpha already says what is transparent, so its mask-coloured pixels
  // stay as they are.
  if (!(flags & kImageMasked) || picture.hasAlpha) return;
  const detail::PixelSheet sheet{picture.rgba.data(), picture.width, picture.height};
  // The integer division leaves out partial cells: a picture 70 wide with cells of 16 has 4
  // columns. Mask pixels in the left-over strip still turn transparent but get no neighbour's
  // colour.
  const detail::CellGrid grid{cellWidth, cellHeight, picture.width / cellWidth,
                              picture.height / cellHeight};
  detail::cutMaskColour(sheet, grid, mask.maskRed, mask.maskGreen, mask.maskBlue);
}

// Loads a picture file as the cells of an image; a picture of one cell when cellWidth is 0.
std::unique_ptr<TImage> loadCells(const std::string& path, int cellWidth, int cellHeight,
                                  int firstCell, int cellCount, int flags) {
  detail::PictureFile file = detail::readPictureFile(path);
  if (!file.decoded) return nullptr;
  detail::DecodedPng& picture = *file.decoded;
  // Zero can only come from loadImage, since loadAnimatedImage turns away sizes below 1
  // beforehand.
  if (cellWidth == 0) {
    cellWidth = picture.width;
    cellHeight = picture.height;
  }
  // The mask colour is copied now because selectMaskColour may change the setting before the
  // pixels are decoded again, and that second pass must cut out the same colour.
  auto source = std::make_shared<detail::PictureSource>();
  source->maskRed = settings().maskRed;
  source->maskGreen = settings().maskGreen;
  source->maskBlue = settings().maskBlue;
  applyMask(picture, effectiveFlags(flags), cellWidth, cellHeight, *source);
  std::unique_ptr<TImage> image = detail::ImageAccess::make(
      cellWidth, cellHeight, firstCell, cellCount, picture.width, flags, std::move(picture.rgba));
  // Without the file's bytes the image gets no source, so release never empties its pixels.
  if (image && !file.bytes.empty()) {
    source->encoded = std::move(file.bytes);
    detail::ImageAccess::keepSource(*image, std::move(source));
  }
  return image;
}

SDL_Texture* upload(const std::vector<std::uint8_t>& rgba, int width, int height, bool filtered) {
  SDL_Texture* texture =
      detail::makeTexture(detail::display().renderer, width, height, {.smooth = filtered});
  if (texture) SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4);
  return texture;
}

}  // namespace

// The sheet stores bytes as R, G, B, A while argb has alpha on top, so the channels are reordered:
// 0x80FF4000 is stored as FF 40 00 80.
void TPixmap::WritePixel(int x, int y, std::int32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const auto bits = static_cast<std::uint32_t>(argb);
  std::uint8_t* pixel = origin_ + y * stride_ + x * 4;
  pixel[0] = static_cast<std::uint8_t>(bits >> 16);
  pixel[1] = static_cast<std::uint8_t>(bits >> 8);
  pixel[2] = static_cast<std::uint8_t>(bits);
  pixel[3] = static_cast<std::uint8_t>(bits >> 24);
}

// The reverse of WritePixel. Opaque red, stored as FF 00 00 FF, reads as 0xFFFF0000, which is
// -65536 as a signed number.
std::int32_t TPixmap::ReadPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const std::uint8_t* pixel = origin_ + y * stride_ + x * 4;
  const std::uint32_t bits =
      (std::uint32_t{pixel[3]} << 24) | (pixel[0] << 16) | (pixel[1] << 8) | pixel[2];
  return static_cast<std::int32_t>(bits);
}

// textures_ exists from the start, so the ImageAccess methods use it without a null check.
TImage::TImage() : textures_(std::make_unique<detail::ImageTextures>()) {}

// The waiting list holds bare pointers. Leaving this one in it would make the next placeWaiting
// read a deleted image.
TImage::~TImage() {
  detail::noteImageChanged();
  detail::ImageAccess::drop(*this);
  std::vector<const TImage*>& waiting = settings().waiting;
  waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
}

// Although const, this may decode the picture again and fill rgba_. For an image with a source, a
// later drawing can empty the returned vector, so its contents should not be relied on past that.
const std::vector<std::uint8_t>& TImage::sheet() const {
  return detail::ImageAccess::pixels(*this);
}

void TImage::setHandle(float x, float y) {
  if (x == handleX_ && y == handleY_) return;
  handleX_ = x;
  handleY_ = y;
  detail::noteImageChanged();  // the picture lands elsewhere with the same calls
}

// With 3 columns, first cell 2, frames 16 wide and a gutter of 1, frame 2 is cell 4: column 4 % 3
// = 1, so left is 1 * 18 + 1 = 19. frameTop finds the row by division instead, 4 / 3 = 1.
int TImage::frameLeft(int frame) const {
  return ((firstCell_ + frame) % columns_) * (frameWidth_ + 2 * gutter_) + gutter_;
}
int TImage::frameTop(int frame) const {
  return ((firstCell_ + frame) / columns_) * (frameHeight_ + 2 * gutter_) + gutter_;
}

namespace detail {

void ImageAccess::drop(const TImage& image) {
  ImageTextures& textures = *image.textures_;
  // If the renderer has changed, its textures went with it and the stored pointers are stale: they
  // are cleared but not destroyed.
  const bool current = textures.stamp.current();
  for (ImagePlacement& placement : textures.placements) {
    if (placement.ownTexture && current) {
      flushDrawing();  // nothing waiting may still point at this texture
      SDL_DestroyTexture(placement.texture);
    }
    placement = ImagePlacement{};
  }
}

// Returns the held pixels, or rebuilds them from the source and keeps them in rgba_. If decoding
// fails the result is empty, so callers that need pixels must check for that.
std::vector<std::uint8_t>& ImageAccess::pixels(const TImage& image) {
  if (!image.rgba_.empty() || !image.source_) return image.rgba_;
  // The same steps as the load, on the same bytes: the same pixels.
  const PictureSource& source = *image.source_;
  auto picture = detail::decodePngMemory(source.encoded.data(), source.encoded.size());
  if (!picture) return image.rgba_;
  applyMask(*picture, image.flags_, image.frameWidth_, image.frameHeight_, source);
  if (image.gutter_ == 0) {
    image.rgba_ = std::move(picture->rgba);
  } else {
    // The row count is not stored in the image, so it is worked out again from the decoded height,
    // as make did at the load.
    const detail::CellGrid grid{image.frameWidth_, image.frameHeight_, image.columns_,
                                picture->height / image.frameHeight_};
    image.rgba_ = detail::layOutCells(
        detail::PixelSheet{picture->rgba.data(), picture->width, picture->height}, grid,
        image.gutter_);
  }
  return image.rgba_;
}

void ImageAccess::release(const TImage& image) {
  // A drawing in the other way (masked or not) later makes the pixels again, once.
  if (image.source_ && image.textures_->stamp.current())
    std::vector<std::uint8_t>().swap(image.rgba_);
}

void ImageAccess::keepSource(TImage& image, std::shared_ptr<const PictureSource> source) {
  image.source_ = std::move(source);
}

// The pixels must be fetched before the source goes, as they may exist only as encoded bytes. With
// no source left, release does nothing and written pixels cannot be lost.
void ImageAccess::keepPixels(TImage& image) {
  pixels(image);
  image.source_.reset();
}

void ImageAccess::placeWaiting(bool filtered) {
  std::vector<const TImage*>& waiting = settings().waiting;
  // Moves the images of the wanted filtering to the front and keeps the order within both groups.
  // The others stay waiting for a drawing of their own kind.
  const auto others = std::stable_partition(waiting.begin(), waiting.end(), [&](const TImage* w) {
    return static_cast<bool>(w->flags_ & kImageFiltered) == filtered;
  });
  const std::vector<const TImage*> group(waiting.begin(), others);
  waiting.erase(waiting.begin(), others);
  if (group.empty()) return;
  std::vector<detail::PagePicture> pictures;
  // The pictures point into each image's own rgba_, so those vectors must stay untouched until the
  // pages have copied them.
  for (const TImage* image : group) {
    const std::vector<std::uint8_t>& sheet = pixels(*image);
    pictures.push_back(detail::PagePicture{sheet.data(), image->sheetWidth_, image->sheetHeight_,
                                           image->sheetWidth_ * 4});
  }
  // A picture too large for a page keeps its pixels: a texture of its own when drawn.
  const auto copied = [&group](std::size_t i) {
    if (group[i]->source_) std::vector<std::uint8_t>().swap(group[i]->rgba_);
  };
  const std::vector<detail::TextureRegion> regions =
      detail::texturePages().placeTogether(pictures, filtered, copied);
  for (std::size_t i = 0; i < group.size(); ++i) {
    const detail::TextureRegion& region = regions[i];
    ImageTextures& textures = *group[i]->textures_;
    // A new stamp means the old placements belonged to an earlier renderer, so both are cleared
    // before the new one is written.
    if (textures.stamp.renew())
      for (ImagePlacement& placement : textures.placements) placement = ImagePlacement{};
    if (!region.texture) continue;  // too large for a page: a texture of its own when drawn
    textures.placements[0] = ImagePlacement{
        region.texture, region.x, region.y, region.textureWidth, region.textureHeight, false};
    release(*group[i]);
  }
}

// Works on a copy, leaving the image's soft edges intact for plain drawing. Alpha is every fourth
// byte from index 3: 127 becomes 0, 128 becomes 255.
std::vector<std::uint8_t> ImageAccess::maskedPixels(const TImage& image) {
  std::vector<std::uint8_t> cut = pixels(image);
  for (std::size_t i = 3; i < cut.size(); i += 4) cut[i] = cut[i] >= 128 ? 255 : 0;
  return cut;
}

const ImagePlacement& ImageAccess::placement(const TImage& image, bool masked) {
  ImageTextures& textures = *image.textures_;
  if (textures.stamp.renew())
    for (ImagePlacement& placement : textures.placements)
      placement = ImagePlacement{};  // gone with their renderer
  ImagePlacement& placement = textures.placements[masked ? 1 : 0];
  // Without a renderer the caller gets a placement whose texture is null, and a later call tries
  // again.
  if (placement.texture || !display().renderer) return placement;
  const bool filtered = image.flags_ & kImageFiltered;
  // Only plain drawing places the waiting group. A masked drawing places this image alone and
  // leaves it on the list, so its plain pixels can still join the others later.
  if (!masked) {
    placeWaiting(filtered);
    if (placement.texture) return placement;
  }
  std::vector<std::uint8_t> cut;
  // The qualified name is needed because the local variable hides the method of the same name.
  const std::uint8_t* pixels = ImageAccess::pixels(image).data();
  if (masked) {
    cut = maskedPixels(image);
    pixels = cut.data();
  }
  const int width = image.sheetWidth_, height = image.sheetHeight_;
  detail::TextureRegion region =
      detail::texturePages().place(pixels, width, height, width * 4, filtered);
  if (region.texture) {
    placement = ImagePlacement{region.texture,       region.x, region.y, region.textureWidth,
                               region.textureHeight, false};
  } else {
    std::vector<std::uint8_t> copy(pixels, pixels + image.rgba_.size());
    placement = ImagePlacement{upload(copy, width, height, filtered), 0, 0, width, height, true};
  }
  // Must come last: for plain drawing, the pointer used above leads into the vector that this may
  // empty.
  release(image);
  return placement;
}

// Sends the whole sheet, not just the locked frame, to whichever of the plain and masked textures
// exist. If the renderer has changed there is nothing to update, and the next drawing places the
// new pixels.
void ImageAccess::uploadAgain(TImage& image) {
  if (!image.textures_->stamp.current()) return;
  for (int masked = 0; masked < 2; ++masked) {
    const ImagePlacement& placement = image.textures_->placements[masked];
    if (!placement.texture) continue;
    std::vector<std::uint8_t> pixels = masked ? maskedPixels(image) : image.rgba_;
    if (placement.ownTexture) {
      // Drawings queued before the unlock go out first, so they still show the old pixels.
      flushDrawing();
      SDL_UpdateTexture(placement.texture, nullptr, pixels.data(), image.sheetWidth_ * 4);
    } else {
      detail::texturePages().update(
          detail::TextureRegion{placement.texture, placement.x, placement.y, placement.textureWidth,
                                placement.textureHeight},
          pixels.data(), image.sheetWidth_, image.sheetHeight_, image.sheetWidth_ * 4);
    }
  }
}

std::unique_ptr<TImage> ImageAccess::make(int cellWidth, int cellHeight, int firstCell,
                                          int cellCount, int sheetWidth, int flags,
                                          std::vector<std::uint8_t> rgba) {
  if (cellWidth <= 0 || cellHeight <= 0 || firstCell < 0 || cellCount <= 0 || sheetWidth <= 0)
    return nullptr;
  const std::size_t rowBytes = static_cast<std::size_t>(sheetWidth) * 4;
  if (rgba.empty() || rgba.size() % rowBytes != 0) return nullptr;
  // The height follows from the byte count: 8192 bytes at 64 pixels, or 256 bytes, a row make 32
  // rows. A size that is not a whole number of rows was refused above.
  const int sheetHeight = static_cast<int>(rgba.size() / rowBytes);
  const long long columns = sheetWidth / cellWidth, rows = sheetHeight / cellHeight;
  // A 64 x 32 sheet of 16 x 16 cells has 4 * 2 = 8 cells, so first cell 6 allows 2 frames but not
  // 3. The sum is taken in long long so that large arguments cannot overflow.
  if (columns * rows < static_cast<long long>(firstCell) + cellCount) return nullptr;

  std::unique_ptr<TImage> image(new TImage());
  settings().waiting.push_back(image.get());
  noteImageChanged();
  image->frameWidth_ = cellWidth;
  image->frameHeight_ = cellHeight;
  image->frameCount_ = cellCount;
  image->columns_ = static_cast<int>(columns);
  image->firstCell_ = firstCell;
  image->flags_ = effectiveFlags(flags);
  // The sizes must match exactly. A 20 x 20 picture with one 16 x 16 cell takes the other branch,
  // which drops the left-over pixels and gives an 18 x 18 sheet.
  if (columns == 1 && rows == 1 && sheetWidth == cellWidth && sheetHeight == cellHeight) {
    // A picture of one cell: its gutter in the texture page keeps it apart.
    image->sheetWidth_ = sheetWidth;
    image->sheetHeight_ = sheetHeight;
    image->rgba_ = std::move(rgba);
  } else {
    // Every cell gets a gutter of its own edge pixels: smooth scaling then never mixes in a
    // pixel of its neighbour, at any scale or turn.
    const detail::CellGrid grid{cellWidth, cellHeight, static_cast<int>(columns),
                                static_cast<int>(rows)};
    image->gutter_ = kCellGutter;
    image->rgba_ = detail::layOutCells(detail::PixelSheet{rgba.data(), sheetWidth, sheetHeight},
                                       grid, kCellGutter);
    image->sheetWidth_ = grid.columns * (cellWidth + 2 * kCellGutter);
    image->sheetHeight_ = grid.rows * (cellHeight + 2 * kCellGutter);
  }
  if (settings().autoMidHandle) image->setHandle(cellWidth / 2.0f, cellHeight / 2.0f);
  return image;
}

}  // namespace detail

std::unique_ptr<TImage> loadImage(const std::string& path, int flags) {
  return loadCells(path, 0, 0, 0, 1, flags);
}

std::unique_ptr<TImage> loadAnimatedImage(const std::string& path, int cellWidth, int cellHeight,
                                          int firstCell, int cellCount, int flags) {
  // A cell width of 0 would make loadCells take the whole picture as one cell, so it is refused
  // here.
  if (cellWidth <= 0 || cellHeight <= 0 || firstCell < 0 || cellCount <= 0) return nullptr;
  return loadCells(path, cellWidth, cellHeight, firstCell, cellCount, flags);
}

std::unique_ptr<TImage> createImage(int width, int height, int frames, int flags) {
  // The byte count is worked out in 64 bits before anything is allocated, so large sizes are
  // refused rather than wrapping round.
  if (width <= 0 || height <= 0 || frames <= 0 || width > detail::kMaxPngSide ||
      height > detail::kMaxPngSide ||
      static_cast<std::uint64_t>(width) * height * frames * 4 > detail::kMaxPngBytes)
    return nullptr;
  // The frames lie side by side in one row: four of 32 x 16 make a sheet 128 wide and 8192 bytes
  // long, which make then cuts into cells.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * frames * height * 4, 0);
  return detail::ImageAccess::make(width, height, 0, frames, width * frames, flags,
                                   std::move(rgba));
}

TPixmap* lockImage(TImage* image, int frame) {
  // An image has one lock at a time, and a second call gives nullptr until unlockImage.
  if (!image || frame < 0 || frame >= image->frames() || image->lock_) return nullptr;
  detail::ImageAccess::keepPixels(*image);
  if (image->rgba_.empty()) return nullptr;
  std::uint8_t* origin =
      image->rgba_.data() + (static_cast<std::size_t>(image->frameTop(frame)) * image->sheetWidth_ +
                             image->frameLeft(frame)) *
                                4;
  // The stride is that of the whole sheet, so stepping down a row passes over the other cells and
  // gutters beside this frame.
  image->lock_.reset(
      new TPixmap(origin, image->frameWidth_, image->frameHeight_, image->sheetWidth_ * 4));
  image->lockedFrame_ = frame;
  return image->lock_.get();
}

void unlockImage(TImage* image) {
  if (!image || !image->lock_) return;
  // This deletes the TPixmap, so the pointer from lockImage must not be used afterwards.
  image->lock_.reset();
  detail::noteImageChanged();
  // Only the locked frame can have changed, so only its gutter is renewed. This comes before the
  // upload, or smooth scaling would mix old edge colours into the new frame.
  detail::fillGutter(
      detail::PixelSheet{image->rgba_.data(), image->sheetWidth_, image->sheetHeight_},
      image->frameLeft(image->lockedFrame_), image->frameTop(image->lockedFrame_),
      image->frameWidth_, image->frameHeight_, image->gutter_);
  detail::ImageAccess::uploadAgain(*image);
}

void selectMaskColour(int red, int green, int blue) {
  // Values outside a byte are clamped, not wrapped: 300 becomes 255 and -5 becomes 0.
  auto channel = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  settings().maskRed = channel(red);
  settings().maskGreen = channel(green);
  settings().maskBlue = channel(blue);
}

void selectAutoMidHandle(bool on) {
  settings().autoMidHandle = on;
}

}  // namespace platform

/*
 * Turns PNG files or blank buffers into images cut into equal cells, and keeps their pixels in
 * step with the textures drawn from them. The loaders decode, cut out the mask colour and hand the
 * pixels to makeImage, which checks the cell grid and lays the cells out with gutters. No texture
 * exists at that point: placement makes one on first use, plain or masked, in the shared atlas or
 * else on its own. The pixel copy in rgba_ stays the master, so textures can be rebuilt for a new
 * renderer. Editing goes through lockImage and then unlockImage, which carries the changes to
 * existing textures.
 */
#include "platform/image.h"

#include "platform/atlas.h"
#include "platform/detail/frame_record.h"
#include "platform/image_cells.h"
#include "platform/internal.h"
#include "platform/png_decode.h"

namespace platform {

namespace {

// Shared by all images and read only while one is being made, so a change here leaves existing
// images as they are. The mask colour starts as black.
struct ImageSettings {
  std::uint8_t maskRed = 0, maskGreen = 0, maskBlue = 0;
  bool autoMidHandle = false;
};

ImageSettings& settings() {
  static ImageSettings instance;
  return instance;
}

int effectiveFlags(int flags) {
  return flags == kImageDefault ? (kImageMasked | kImageFiltered) : flags;
}

// In a picture without alpha, pixels of the mask colour become transparent, coloured like the
// nearest kept pixel of their cell.
void applyMask(DecodedPng& picture, int flags, int cellWidth, int cellHeight) {
  // A picture with its own alpha already says what is transparent, so the mask colour is ignored
  // for it.
  if (!(flags & kImageMasked) || picture.hasAlpha) return;
  const ImageSettings& s = settings();
  const PixelSheet sheet{picture.rgba.data(), picture.width, picture.height};
  const CellGrid grid{cellWidth, cellHeight, picture.width / cellWidth,
                      picture.height / cellHeight};
  cutMaskColour(sheet, grid, s.maskRed, s.maskGreen, s.maskBlue);
}

// Returns null without a renderer or when the texture can't be created; otherwise the caller owns
// the texture. RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, as
// WritePixel stores them.
SDL_Texture* upload(const std::vector<std::uint8_t>& rgba, int width, int height, bool filtered) {
  SDL_Renderer* renderer = detail::display().renderer;
  if (!renderer) return nullptr;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4);
  SDL_SetTextureScaleMode(texture, filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return texture;
}

}  // namespace

// Takes the colour as 0xAARRGGBB and stores it as R, G, B, A bytes: 0x80FF0000 becomes 255, 0, 0,
// 128. Writes outside the frame are dropped, which keeps them out of the gutter and neighbouring
// cells.
void TPixmap::WritePixel(int x, int y, std::int32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const auto bits = static_cast<std::uint32_t>(argb);
  std::uint8_t* pixel = origin_ + y * stride_ + x * 4;
  pixel[0] = static_cast<std::uint8_t>(bits >> 16);
  pixel[1] = static_cast<std::uint8_t>(bits >> 8);
  pixel[2] = static_cast<std::uint8_t>(bits);
  pixel[3] = static_cast<std::uint8_t>(bits >> 24);
}

std::int32_t TPixmap::ReadPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const std::uint8_t* pixel = origin_ + y * stride_ + x * 4;
  // Alpha is widened to unsigned first, since 255 shifted by 24 does not fit a signed int; the
  // other channels do fit.
  const std::uint32_t bits =
      (std::uint32_t{pixel[3]} << 24) | (pixel[0] << 16) | (pixel[1] << 8) | pixel[2];
  return static_cast<std::int32_t>(bits);
}

TImage::~TImage() {
  detail::noteImageChanged();
  dropTextures();
}

// Frames run along the rows of the sheet, counted from firstCell_. With 5 columns, 16 x 16 cells,
// a gutter of 2 and firstCell_ 4, frame 3 is cell 7: column 2, row 1, so left is 2 * 20 + 2 = 42
// and top is 22.
int TImage::frameLeft(int frame) const {
  return ((firstCell_ + frame) % columns_) * (frameWidth_ + 2 * gutter_) + gutter_;
}
int TImage::frameTop(int frame) const {
  return ((firstCell_ + frame) / columns_) * (frameHeight_ + 2 * gutter_) + gutter_;
}

void TImage::dropTextures() const {
  const detail::Display& d = detail::display();
  for (Placement& placement : placements_) {
    // Only a texture of the image's own is destroyed, and only while the renderer that made it is
    // current: SDL frees textures along with their renderer, so an older pointer is already dead.
    // A place in the atlas is merely forgotten.
    if (placement.ownTexture && rendererGeneration_ == d.generation && d.renderer) {
      detail::flushDrawing();  // nothing waiting may still point at this texture
      SDL_DestroyTexture(static_cast<SDL_Texture*>(placement.texture));
    }
    placement = Placement{};
  }
}

// Masked drawing keeps only the pixels at least half opaque.
std::vector<std::uint8_t> TImage::maskedPixels() const {
  std::vector<std::uint8_t> cut = rgba_;
  // Starts at 3 to step through the alpha bytes alone: 127 becomes 0, 128 becomes 255, and colours
  // stay.
  for (std::size_t i = 3; i < cut.size(); i += 4) cut[i] = cut[i] >= 128 ? 255 : 0;
  return cut;
}

const TImage::Placement& TImage::placement(bool masked) const {
  if (rendererGeneration_ != detail::display().generation) {
    for (Placement& placement : placements_) placement = Placement{};  // gone with their renderer
    rendererGeneration_ = detail::display().generation;
  }
  Placement& placement = placements_[masked ? 1 : 0];
  // Without a renderer the empty placement is returned, so callers must expect a null texture. A
  // failed upload also leaves it null, and the next call tries again.
  if (placement.texture || !detail::display().renderer) return placement;
  const bool filtered = flags_ & kImageFiltered;
  // Declared out here because pixels may point into it until the texture has been filled.
  std::vector<std::uint8_t> cut;
  const std::uint8_t* pixels = rgba_.data();
  if (masked) {
    cut = maskedPixels();
    pixels = cut.data();
  }
  TextureRegion region =
      textureAtlas().place(pixels, sheetWidth_, sheetHeight_, sheetWidth_ * 4, filtered);
  if (region.texture) {
    placement = Placement{region.texture,       region.x, region.y, region.textureWidth,
                          region.textureHeight, false};
  } else {
    std::vector<std::uint8_t> copy(pixels, pixels + rgba_.size());
    placement = Placement{
        upload(copy, sheetWidth_, sheetHeight_, filtered), 0, 0, sheetWidth_, sheetHeight_, true};
  }
  return placement;
}

std::unique_ptr<TImage> makeImage(int cellWidth, int cellHeight, int firstCell, int cellCount,
                                  int sheetWidth, int flags, std::vector<std::uint8_t> rgba) {
  if (cellWidth <= 0 || cellHeight <= 0 || firstCell < 0 || cellCount <= 0 || sheetWidth <= 0)
    return nullptr;
  // The height is not passed in but follows from the buffer, which must therefore hold whole rows.
  const std::size_t rowBytes = static_cast<std::size_t>(sheetWidth) * 4;
  if (rgba.empty() || rgba.size() % rowBytes != 0) return nullptr;
  const int sheetHeight = static_cast<int>(rgba.size() / rowBytes);
  // Only whole cells count: a sheet 70 wide with cells of 32 has 2 columns. The sums are in long
  // long so that large cell numbers can't overflow the check.
  const long long columns = sheetWidth / cellWidth, rows = sheetHeight / cellHeight;
  if (columns * rows < static_cast<long long>(firstCell) + cellCount) return nullptr;

  std::unique_ptr<TImage> image(new TImage());
  detail::noteImageChanged();
  image->frameWidth_ = cellWidth;
  image->frameHeight_ = cellHeight;
  image->frameCount_ = cellCount;
  image->columns_ = static_cast<int>(columns);
  image->firstCell_ = firstCell;
  image->flags_ = effectiveFlags(flags);
  if (columns == 1 && rows == 1 && sheetWidth == cellWidth && sheetHeight == cellHeight) {
    // A picture of one cell: its border in the texture page keeps it apart.
    image->sheetWidth_ = sheetWidth;
    image->sheetHeight_ = sheetHeight;
    image->rgba_ = std::move(rgba);
  } else {
    // Every cell gets a gutter of its own edge pixels: smooth scaling then never mixes in a
    // pixel of its neighbour, at any scale or turn.
    const CellGrid grid{cellWidth, cellHeight, static_cast<int>(columns), static_cast<int>(rows)};
    image->gutter_ = TImage::kCellGutter;
    image->rgba_ =
        layOutCells(PixelSheet{rgba.data(), sheetWidth, sheetHeight}, grid, TImage::kCellGutter);
    image->sheetWidth_ = grid.columns * (cellWidth + 2 * TImage::kCellGutter);
    image->sheetHeight_ = grid.rows * (cellHeight + 2 * TImage::kCellGutter);
  }
  // The handle is set once, here; an odd size gives a half, such as 16.5 for 33.
  if (settings().autoMidHandle) image->setHandle(cellWidth / 2.0f, cellHeight / 2.0f);
  return image;
}

std::unique_ptr<TImage> loadImage(const std::string& path, int flags) {
  auto picture = decodePngFile(path);
  if (!picture) return nullptr;
  // The whole picture counts as one cell here.
  applyMask(*picture, effectiveFlags(flags), picture->width, picture->height);
  return makeImage(picture->width, picture->height, 0, 1, picture->width, flags,
                   std::move(picture->rgba));
}

std::unique_ptr<TImage> loadAnimatedImage(const std::string& path, int cellWidth, int cellHeight,
                                          int firstCell, int cellCount, int flags) {
  // Checked before makeImage does so again, because applyMask divides by the cell size.
  if (cellWidth <= 0 || cellHeight <= 0 || firstCell < 0 || cellCount <= 0) return nullptr;
  auto picture = decodePngFile(path);
  if (!picture) return nullptr;
  applyMask(*picture, effectiveFlags(flags), cellWidth, cellHeight);
  return makeImage(cellWidth, cellHeight, firstCell, cellCount, picture->width, flags,
                   std::move(picture->rgba));
}

std::unique_ptr<TImage> createImage(int width, int height, int frames, int flags) {
  // The product is taken in 64 bits, so an oversized request is refused before anything is
  // allocated.
  if (width <= 0 || height <= 0 || frames <= 0 || width > kMaxPngSide || height > kMaxPngSide ||
      static_cast<std::uint64_t>(width) * height * frames * 4 > kMaxPngBytes)
    return nullptr;
  // Frames lie side by side in one row, and all zeros means fully transparent until something is
  // written.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * frames * height * 4, 0);
  return makeImage(width, height, 0, frames, width * frames, flags, std::move(rgba));
}

// Gives direct access to one frame's pixels inside rgba_. The image owns the returned pixmap,
// which is gone after unlockImage. One lock at a time: a second call returns null, as does a frame
// out of range.
TPixmap* lockImage(TImage* image, int frame) {
  if (!image || frame < 0 || frame >= image->frames() || image->lock_) return nullptr;
  // In a sheet 40 pixels wide, a frame at left 22, top 2 begins at byte (2 * 40 + 22) * 4 = 408.
  std::uint8_t* origin =
      image->rgba_.data() + (static_cast<std::size_t>(image->frameTop(frame)) * image->sheetWidth_ +
                             image->frameLeft(frame)) *
                                4;
  // The stride is that of the whole sheet, so each step down skips the other cells in the row.
  image->lock_.reset(
      new TPixmap(origin, image->frameWidth_, image->frameHeight_, image->sheetWidth_ * 4));
  image->lockedFrame_ = frame;
  return image->lock_.get();
}

void unlockImage(TImage* image) {
  if (!image || !image->lock_) return;
  image->lock_.reset();
  detail::noteImageChanged();
  // The gutter repeats the frame's edge pixels, so it must be refilled before the upload below, or
  // smooth scaling would blend in the old edges.
  fillGutter(PixelSheet{image->rgba_.data(), image->sheetWidth_, image->sheetHeight_},
             image->frameLeft(image->lockedFrame_), image->frameTop(image->lockedFrame_),
             image->frameWidth_, image->frameHeight_, image->gutter_);
  // The new pixels go to where the old ones were.
  for (int masked = 0; masked < 2; ++masked) {
    TImage::Placement& placement = image->placements_[masked];
    // A version not yet made, or made for an earlier renderer, needs no update: placement builds
    // it from rgba_ when asked.
    if (!placement.texture || image->rendererGeneration_ != detail::display().generation) continue;
    std::vector<std::uint8_t> pixels = masked ? image->maskedPixels() : image->rgba_;
    if (placement.ownTexture) {
      // Drawings still waiting were made with the old pixels, so they go out before the texture
      // changes.
      detail::flushDrawing();
      SDL_UpdateTexture(static_cast<SDL_Texture*>(placement.texture), nullptr, pixels.data(),
                        image->sheetWidth_ * 4);
    } else {
      textureAtlas().update(
          TextureRegion{static_cast<SDL_Texture*>(placement.texture), placement.x, placement.y,
                        placement.textureWidth, placement.textureHeight},
          pixels.data(), image->sheetWidth_, image->sheetHeight_, image->sheetWidth_ * 4);
    }
  }
}

// Values are clamped to a byte: -5 becomes 0 and 300 becomes 255.
void selectMaskColour(int red, int green, int blue) {
  auto channel = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  settings().maskRed = channel(red);
  settings().maskGreen = channel(green);
  settings().maskBlue = channel(blue);
}

void selectAutoMidHandle(bool on) {
  settings().autoMidHandle = on;
}

namespace detail {
// Back to a black mask colour and no automatic middle handle.
void resetImageSettings() {
  settings() = ImageSettings{};
}
}  // namespace detail

}  // namespace platform

#pragma once
// The inside of an image: where the renderer holds its pixels, and the factory every loader
// goes through.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image.h"
#include "platform/render/renderer_stamp.h"

namespace platform::detail {

// A texture and the sheet's place in it. Made on first use; the pixels go again after each
// unlock.
struct ImagePlacement {
  SDL_Texture* texture = nullptr;
  int x = 0, y = 0, textureWidth = 0, textureHeight = 0;
  bool ownTexture = false;  // a picture too large for the shared pages
};

// What a loaded picture's pixels are made from: the file's bytes, a tenth of the pixels' size or
// less, and the mask colour of its load.
struct PictureSource {
  std::vector<std::uint8_t> encoded;
  std::uint8_t maskRed = 0, maskGreen = 0, maskBlue = 0;
};

struct ImageTextures {
  ImagePlacement placements[2];  // plain, masked
  RendererStamp stamp;           // the renderer the placements belong to
};

struct ImageAccess {
  // Filtered sampling reaches at most half a pixel beyond a cell's edge: one pixel of gutter
  // is enough.
  static constexpr int kCellGutter = 1;

  // An image of the cells first .. first + count - 1 of the sheet (rgba, sheetWidth pixels a
  // row); no image when the cells do not fit.
  static std::unique_ptr<TImage> make(int cellWidth, int cellHeight, int firstCell, int cellCount,
                                      int sheetWidth, int flags, std::vector<std::uint8_t> rgba);
  // The image's pixel sheet, made again from its source when the renderer alone held it.
  static std::vector<std::uint8_t>& pixels(const TImage& image);
  // Whether the image holds its pixels itself just now.
  static bool holdsPixels(const TImage& image) { return !image.rgba_.empty(); }
  // Lets the pixels go when they can be made again; they are in the renderer's pages by now.
  static void release(const TImage& image);
  // From now on the pixels are the image's own: they may be written.
  static void keepPixels(TImage& image);
  // Where the pixels of a loaded image can be made again from.
  static void keepSource(TImage& image, std::shared_ptr<const PictureSource> source);
  // Places every image not yet drawn of that filtering in pages of their own measure.
  static void placeWaiting(bool filtered);
  // The texture to draw with, placed on first use for the current renderer together with every
  // other image not yet drawn.
  static const ImagePlacement& placement(const TImage& image, bool masked);
  // Puts the new pixels of the locked frame where the old ones were.
  static void uploadAgain(TImage& image);
  // Gives up the image's own textures.
  static void drop(const TImage& image);
  // Masked drawing keeps only the pixels at least half opaque.
  static std::vector<std::uint8_t> maskedPixels(const TImage& image);
};

}  // namespace platform::detail

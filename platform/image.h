#pragma once
// Images: pictures with one or more frames of equal size and a handle point.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace detail {
struct ImageAccess;
struct ImageTextures;
struct PictureSource;
}  // namespace detail

enum ImageFlags : int {
  kImageMasked = 1,     // in pictures without alpha, mask-colour pixels become transparent
  kImageFiltered = 2,   // smooth scaling
  kImageMipmapped = 4,  // accepted; the renderer scales without mip-maps
  kImageDynamic = 8,    // pixels may be written after creation
  kImageDefault = -1,   // stands for masked | filtered
};

class TImage;
class TPixmap;
// The pixels of one frame for writing; nullptr for a frame the image lacks or while locked.
TPixmap* lockImage(TImage* image, int frame = 0);

// Direct access to one frame's pixels between lockImage and unlockImage.
class TPixmap {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  // WritePixel and ReadPixel are capitalised as the games call them.
  // 32-bit ARGB; -1 is opaque white. Writes outside the frame are ignored.
  void WritePixel(int x, int y, std::int32_t argb);
  std::int32_t ReadPixel(int x, int y) const;  // 0 outside the frame

 private:
  friend TPixmap* lockImage(TImage*, int);
  TPixmap(std::uint8_t* origin, int width, int height, int stride)
      : origin_(origin), width_(width), height_(height), stride_(stride) {}
  std::uint8_t* origin_;
  int width_, height_, stride_;
};

class TImage {
 public:
  ~TImage();
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;

  int width() const { return frameWidth_; }  // of one frame
  int height() const { return frameHeight_; }
  int frames() const { return frameCount_; }
  int flags() const { return flags_; }
  float handleX() const { return handleX_; }
  float handleY() const { return handleY_; }
  void setHandle(float x, float y);

  // Where frame n lies in the image's pixel sheet (RGBA, rows top to bottom). In a sheet of
  // more than one cell every cell is surrounded by a gutter of copies of its edge pixels.
  int frameLeft(int frame) const;
  int frameTop(int frame) const;
  int sheetWidth() const { return sheetWidth_; }
  int sheetHeight() const { return sheetHeight_; }
  const std::vector<std::uint8_t>& sheet() const;

 private:
  friend struct detail::ImageAccess;
  friend TPixmap* lockImage(TImage*, int);
  friend void unlockImage(TImage*);
  TImage();

  int frameWidth_ = 0, frameHeight_ = 0, frameCount_ = 0, columns_ = 1, firstCell_ = 0;
  int gutter_ = 0, lockedFrame_ = 0;
  int sheetWidth_ = 0, sheetHeight_ = 0, flags_ = 0;
  float handleX_ = 0, handleY_ = 0;
  // Empty while only the renderer holds the pixels of a loaded picture: they are made again
  // from its file's bytes when asked for.
  mutable std::vector<std::uint8_t> rgba_;
  std::shared_ptr<const detail::PictureSource> source_;  // none once the pixels may be written
  std::unique_ptr<TPixmap> lock_;
  std::unique_ptr<detail::ImageTextures> textures_;  // where the renderer holds the pixels
};

// A failed load gives no image (nullptr) and leaves nothing allocated.
std::unique_ptr<TImage> loadImage(const std::string& path, int flags = kImageDefault);
// Cuts the picture into cells of cellWidth x cellHeight, numbered row by row from the
// top-left; frames are the cells first .. first + count - 1. Too few cells: no image.
std::unique_ptr<TImage> loadAnimatedImage(const std::string& path, int cellWidth, int cellHeight,
                                          int firstCell, int cellCount, int flags = kImageDefault);
// A blank (transparent black) image of the given size and frame count.
std::unique_ptr<TImage> createImage(int width, int height, int frames = 1,
                                    int flags = kImageDefault);

void unlockImage(TImage* image);

// Mask colour for pictures loaded from now on (black at start).
void selectMaskColour(int red, int green, int blue);
// With it on, images made from now on get their handle at their centre.
void selectAutoMidHandle(bool on);

}  // namespace platform

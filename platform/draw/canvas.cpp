/*
 * Turns drawing calls into textured quads and fans for the renderer, and keeps a log of them that
 * tells whether a new frame would look like the one on screen. The select functions change a
 * shared drawing state; each drawing function logs its call with a copy of that state, moves its
 * corners through the state's matrix and hands them to the canvas driver. Text and plain fills
 * come from texture pages too, as glyph cells and a white spot tinted by the vertex colour. Every
 * frame has to end in recordFrameShown, which empties the log for the next one.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/draw/frame_record.h"
#include "platform/font.h"
#include "platform/frame/state.h"
#include "platform/image.h"
#include "platform/images/image_textures.h"
#include "platform/mathx.h"
#include "platform/render/canvas_driver.h"
#include "platform/render/texture_pages.h"

namespace platform {

namespace {

TCanvas& canvas() {
  return detail::state().canvas;
}

// Must run after every change of rotation or scale, since place() reads only the matrix. Scale
// applies before rotation: at 90 degrees with scales 2 and 1 the matrix is ix 0, iy -1, jx 2, jy
// 0, so the point (10, 0) lands at (0, 20).
void updateMatrix() {
  TCanvas& c = canvas();
  const double cosine = degreeCosine(c.rotation), sine = degreeSine(c.rotation);
  c.ix = cosine * c.scaleX;
  c.iy = -sine * c.scaleY;
  c.jx = sine * c.scaleX;
  c.jy = cosine * c.scaleY;
}

SDL_FPoint place(double u, double v, double x, double y) {
  const TCanvas& c = canvas();
  return SDL_FPoint{static_cast<float>(u * c.ix + v * c.iy + x),
                    static_cast<float>(u * c.jx + v * c.jy + y)};
}

SDL_BlendMode sdlBlend(int mode) {
  switch (mode) {
    case kSolid:
      return SDL_BLENDMODE_NONE;
    case kLight:
      return SDL_BLENDMODE_ADD;
    case kShade:
      return SDL_BLENDMODE_MOD;
    default:
      return SDL_BLENDMODE_BLEND;  // alpha, and masked against the cut-out texture
  }
}

// The casts rely on the ranges selectColour and selectAlpha keep. An alpha of 0.5 gives 127.5,
// rounded to 128.
SDL_Color vertexColour() {
  const TCanvas& c = canvas();
  // Masked drawing does not blend: the cut-out texture's alpha alone decides.
  const double alpha = c.blendMode == kMasked ? 1.0 : c.alpha;
  return SDL_Color{static_cast<Uint8>(c.red), static_cast<Uint8>(c.green),
                   static_cast<Uint8>(c.blue), static_cast<Uint8>(std::lround(alpha * 255.0))};
}

constexpr int kFontColumns = 16, kFontRows = 6;

// The font's glyphs as one picture in a page without smoothing, remade for every new renderer.
const detail::TextureRegion& fontRegion() {
  detail::FontGlyphs& font = detail::state().font;
  // The renderer is tested first, so the stamp is not renewed while there is none to hold the
  // picture.
  if (detail::display().renderer && font.stamp.renew()) {
    const int stride = kFontColumns * kGlyphWidth;
    std::vector<std::uint8_t> glyphs(stride * kFontRows * kGlyphHeight * 4, 0);
    for (int code = kFirstGlyph; code <= kLastGlyph; ++code) {
      // 'A', code 65, is cell 33: column 1 of row 2, so its 8 by 16 pixels start at (8, 32).
      // drawText finds its glyphs by the same arithmetic, so the two must change together.
      const int cell = code - kFirstGlyph;
      const int left = (cell % kFontColumns) * kGlyphWidth,
                top = (cell / kFontColumns) * kGlyphHeight;
      const auto& rows = glyphRows(static_cast<unsigned char>(code));
      // The highest bit of a row is its leftmost pixel. Set pixels become opaque white, which
      // takes on the vertex colour; the others stay transparent.
      for (int row = 0; row < kGlyphHeight; ++row)
        for (int column = 0; column < kGlyphWidth; ++column)
          if (rows[row] & (0x80 >> column))
            std::fill_n(glyphs.data() + ((top + row) * stride + left + column) * 4, 4, 255);
    }
    font.region = detail::texturePages().place(glyphs.data(), stride, kFontRows * kGlyphHeight,
                                               stride * 4, false);
  }
  return font.region;
}

// left and top are measured before the matrix, x and y added after it, so rotation and scale turn
// about the point that lands on (x, y). The corners run in the same order as uv.
void rectangleAt(SDL_Texture* texture, const SDL_FPoint uv[4], double left, double top,
                 double width, double height, double x, double y) {
  const SDL_FPoint corners[4] = {place(left, top, x, y), place(left + width, top, x, y),
                                 place(left + width, top + height, x, y),
                                 place(left, top + height, x, y)};
  detail::canvasDriver().quad(texture, sdlBlend(canvas().blendMode), corners, uv, vertexColour());
}

}  // namespace

namespace detail {

FrameRecord& frameRecord() {
  return state().record;
}

// The caller fills in what its kind needs through the reference, which holds only until the next
// call is recorded: the list may move as it grows.
DrawCall& recordDrawCall(DrawCall::Kind kind) {
  DrawCall& call = frameRecord().drawing.emplace_back();
  call.kind = kind;
  if (kind == DrawCall::Kind::kImage && !frameRecord().imageDrawn) {
    frameRecord().imageDrawn = true;
    frameRecord().imageChangesAtFirstImage = frameRecord().imageChanges;
  }
  if (kind != DrawCall::Kind::kClear)
    call.style = state().canvas;  // a clear is black whatever the state
  return call;
}

void noteImageChanged() {
  ++frameRecord().imageChanges;
}

// Calls compare images by pointer, so changed pixels show up only through the counter.
bool frameUnchanged() {
  const FrameRecord& record = frameRecord();
  return record.imageChanges == record.imageChangesShown && record.drawing == record.shown;
}

void recordFrameShown(bool drawn) {
  FrameRecord& record = frameRecord();
  if (drawn) {
    std::swap(record.shown, record.drawing);
    // If the count is 5 at the frame's first image and 6 by its end, 5 is kept, and the next frame
    // counts as changed. A frame without images takes the latest count, as no change so far can
    // affect it.
    record.imageChangesShown =
        record.imageDrawn ? record.imageChangesAtFirstImage : record.imageChanges;
  }
  // After a swap this drops the calls of the frame before; after a skipped frame, its own calls,
  // while `shown` still describes the screen.
  record.drawing.clear();
  record.imageDrawn = false;
}

}  // namespace detail

const TCanvas& currentCanvas() {
  return canvas();
}

void selectColour(int red, int green, int blue) {
  TCanvas& c = canvas();
  c.red = std::clamp(red, 0, 255);
  c.green = std::clamp(green, 0, 255);
  c.blue = std::clamp(blue, 0, 255);
}

// std::clamp would let NaN through to the rounding in vertexColour, so it becomes 0 here.
void selectAlpha(double alpha) {
  canvas().alpha = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
}

// A mode outside the range leaves the current one in force.
void selectBlendMode(int mode) {
  if (mode >= kMasked && mode <= kShade) canvas().blendMode = mode;
}

void selectRotationAndScale(double degrees, double scaleX, double scaleY) {
  TCanvas& c = canvas();
  c.rotation = degrees;
  c.scaleX = scaleX;
  c.scaleY = scaleY;
  updateMatrix();
}

// Replaces the scale rather than multiplying it, and keeps the rotation.
void selectScale(double scaleX, double scaleY) {
  selectRotationAndScale(canvas().rotation, scaleX, scaleY);
}

// A missing image or a frame out of range is left out of the log as well as the drawing.
void drawImage(const TImage* image, double x, double y, int frame) {
  if (!image || frame < 0 || frame >= image->frames()) return;
  detail::DrawCall& call = detail::recordDrawCall(detail::DrawCall::Kind::kImage);
  call.image = image;
  call.frame = frame;
  call.x = x;
  call.y = y;
  const detail::ImagePlacement& placed =
      detail::ImageAccess::placement(*image, canvas().blendMode == kMasked);
  SDL_Texture* texture = placed.texture;
  if (!texture) return;
  const float textureWidth = static_cast<float>(placed.textureWidth);
  const float textureHeight = static_cast<float>(placed.textureHeight);
  // With the picture at 64 in a page 1024 wide and the frame 32 further in, u0 is 96 / 1024 =
  // 0.09375.
  const float u0 = (placed.x + image->frameLeft(frame)) / textureWidth;
  const float v0 = (placed.y + image->frameTop(frame)) / textureHeight;
  const float u1 = u0 + image->width() / textureWidth, v1 = v0 + image->height() / textureHeight;
  const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  // The negative handle puts the handle itself on (x, y): a 40 by 60 image with handle (20, 30)
  // spans -20 to 20 and -30 to 30 before the matrix.
  rectangleAt(texture, uv, -image->handleX(), -image->handleY(), image->width(), image->height(), x,
              y);
}

void drawText(std::string_view text, double x, double y) {
  detail::DrawCall& call = detail::recordDrawCall(detail::DrawCall::Kind::kText);
  call.text = text;
  call.x = x;
  call.y = y;
  const detail::TextureRegion& font = fontRegion();
  if (!font.texture) return;
  const float pageWidth = static_cast<float>(font.textureWidth),
              pageHeight = static_cast<float>(font.textureHeight);
  // The pen moves in unscaled pixels before the matrix, so the whole line turns and scales about
  // (x, y). In "A B" the B starts at pen 16, which scale 2 puts 32 from x.
  double pen = 0;
  for (char ch : text) {
    const auto code = static_cast<unsigned char>(ch);
    if (!glyphAdvances(code)) continue;  // other characters are skipped without moving the pen
    // Both are blank, so they move the pen without costing a quad.
    if (code != ' ' && code != kLastGlyph) {
      const int cell = code - kFirstGlyph;
      const float u0 = (font.x + (cell % kFontColumns) * kGlyphWidth) / pageWidth;
      const float v0 = (font.y + (cell / kFontColumns) * kGlyphHeight) / pageHeight;
      const float u1 = u0 + kGlyphWidth / pageWidth, v1 = v0 + kGlyphHeight / pageHeight;
      const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      rectangleAt(font.texture, uv, pen, 0, kGlyphWidth, kGlyphHeight, x, y);
    }
    pen += kGlyphWidth;
  }
}

// The middle of a white block, in the page of the batch that is waiting where possible.
std::pair<SDL_Texture*, SDL_FPoint> whitePoint() {
  // Naming the waiting batch's texture lets a fill join that batch instead of starting another.
  const detail::TextureRegion white =
      detail::texturePages().white(detail::canvasDriver().pendingTexture());
  return {white.texture, SDL_FPoint{(white.x + 2.0f) / white.textureWidth,
                                    (white.y + 2.0f) / white.textureHeight}};
}

// A renderer that shades a textured triangle wrong (SDL's software one puts the colour in place
// of the product) gets a shaded fill without texture, which it shades right.
SDL_Texture* fillTexture(SDL_Texture* white) {
  // Only shaded fills lose the texture; in the other modes they keep the white one and can share a
  // batch.
  return canvas().blendMode == kShade && detail::canvasDriver().plainShade() ? nullptr : white;
}

void drawRectangle(double x, double y, double width, double height) {
  detail::DrawCall& call = detail::recordDrawCall(detail::DrawCall::Kind::kRectangle);
  call.x = x;
  call.y = y;
  call.width = width;
  call.height = height;
  const auto [white, centre] = whitePoint();
  if (!white) return;
  // All four corners sample one white point, so the vertex colour alone shows.
  const SDL_FPoint uv[4] = {centre, centre, centre, centre};
  rectangleAt(fillTexture(white), uv, 0, 0, width, height, x, y);
}

void drawPolygon(std::span<const float> points) {
  // An odd last number makes no corner: 7 floats give 3 corners. Fewer than 3 corners are neither
  // logged nor drawn.
  const int count = static_cast<int>(points.size() / 2);
  if (count < 3) return;
  detail::recordDrawCall(detail::DrawCall::Kind::kPolygon)
      .points.assign(points.begin(), points.end());
  const auto [white, centre] = whitePoint();
  if (!white) return;
  std::vector<SDL_FPoint> placed(count);
  // With no offset added, rotation and scale turn the points about the canvas origin, not about
  // the polygon.
  for (int i = 0; i < count; ++i) placed[i] = place(points[2 * i], points[2 * i + 1], 0, 0);
  detail::canvasDriver().fan(fillTexture(white), sdlBlend(canvas().blendMode), placed.data(), count,
                             centre, vertexColour());
}

// Counts the same characters that move drawText's pen, and leaves out the current scale.
int textWidth(std::string_view text) {
  return kGlyphWidth * static_cast<int>(std::count_if(text.begin(), text.end(), [](char ch) {
           return glyphAdvances(static_cast<unsigned char>(ch));
         }));
}

int textHeight() {
  return kGlyphHeight;
}

}  // namespace platform

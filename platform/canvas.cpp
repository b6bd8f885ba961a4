/*
 * Turns drawing calls into textured quads and fans for the canvas driver. One shared state holds
 * colour, alpha, blend mode, rotation and scale; the select functions change it, and each drawing
 * reads it at the moment of the call. Every corner passes through place, which applies the 2x2
 * matrix kept in that state, so a new rotation or scale must be followed by updateMatrix. Text,
 * rectangles and polygons use two textures built here, a font atlas and a white pixel, which are
 * remade when the display's generation number changes.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/canvas_driver.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/internal.h"
#include "platform/mathx.h"

namespace platform {

namespace {

TCanvas& state() {
  static TCanvas canvas;
  return canvas;
}

// Scale is applied before rotation. At 90 degrees with scales 2 and 3, ix and jy are about 0, iy
// is -3 and jx is 2: the point (1, 0) lands at (0, 2) and (0, 1) at (-3, 0), a clockwise turn on a
// screen whose y grows downwards.
void updateMatrix() {
  TCanvas& c = state();
  const double cosine = degreeCosine(c.rotation), sine = degreeSine(c.rotation);
  c.ix = cosine * c.scaleX;
  c.iy = -sine * c.scaleY;
  c.jx = sine * c.scaleX;
  c.jy = cosine * c.scaleY;
}

SDL_FPoint place(double u, double v, double x, double y) {
  const TCanvas& c = state();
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

SDL_Color vertexColour() {
  const TCanvas& c = state();
  // Masked drawing does not blend: the cut-out texture's alpha alone decides.
  const double alpha = c.blendMode == kMasked ? 1.0 : c.alpha;
  // The channels fit a byte because selectColour clamps them. Alpha is rounded, not cut off: 0.5
  // gives 127.5 and so 128.
  return SDL_Color{static_cast<Uint8>(c.red), static_cast<Uint8>(c.green),
                   static_cast<Uint8>(c.blue), static_cast<Uint8>(std::lround(alpha * 255.0))};
}

// Textures owned by the canvas itself, remade for every new renderer.
struct CanvasTextures {
  // Starts at 0, so textures are built only once the display has a renderer and a generation other
  // than 0.
  unsigned generation = 0;
  SDL_Texture* white = nullptr;
  SDL_Texture* font = nullptr;
};

// The glyphs from kFirstGlyph to kLastGlyph must fit these 96 cells, or the loop in textures would
// write past the atlas.
constexpr int kFontColumns = 16, kFontRows = 6;

SDL_Texture* makeTexture(SDL_Renderer* renderer, int width, int height,
                         const std::uint32_t* pixels) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return texture;
}

// Fetch the pointers anew for each drawing instead of keeping them, since a new renderer replaces
// both.
CanvasTextures& textures() {
  static CanvasTextures t;
  const detail::Display& d = detail::display();
  if (t.generation != d.generation && d.renderer) {
    // Noted before the textures are made, so a failed creation is not tried again until the next
    // generation; callers meet the null pointer and draw nothing.
    t.generation = d.generation;
    const std::uint32_t white = 0xFFFFFFFFu;
    t.white = makeTexture(d.renderer, 1, 1, &white);
    std::vector<std::uint32_t> atlas(kFontColumns * kGlyphWidth * kFontRows * kGlyphHeight, 0);
    const int stride = kFontColumns * kGlyphWidth;
    for (int code = kFirstGlyph; code <= kLastGlyph; ++code) {
      const int cell = code - kFirstGlyph;
      // Cells fill row by row. With 8x16 glyphs, cell 35 is column 3 of row 2, so its top-left
      // pixel is (24, 32).
      const int left = (cell % kFontColumns) * kGlyphWidth,
                top = (cell / kFontColumns) * kGlyphHeight;
      const auto& rows = glyphRows(static_cast<unsigned char>(code));
      // The highest bit of a row byte is the leftmost pixel. Unset pixels stay fully transparent,
      // and set ones are white so that the vertex colour tints them.
      for (int row = 0; row < kGlyphHeight; ++row)
        for (int column = 0; column < kGlyphWidth; ++column)
          if (rows[row] & (0x80 >> column))
            atlas[(top + row) * stride + left + column] = 0xFFFFFFFFu;
    }
    t.font = makeTexture(d.renderer, stride, kFontRows * kGlyphHeight, atlas.data());
  }
  return t;
}

// left and top are offsets from (x, y) before the matrix, so they turn and scale with the size.
// The corners run clockwise from the top-left, and uv must be in the same order or the picture
// comes out twisted.
void rectangleAt(SDL_Texture* texture, const SDL_FPoint uv[4], double left, double top,
                 double width, double height, double x, double y) {
  const SDL_FPoint corners[4] = {place(left, top, x, y), place(left + width, top, x, y),
                                 place(left + width, top + height, x, y),
                                 place(left, top + height, x, y)};
  canvasDriver().quad(texture, sdlBlend(state().blendMode), corners, uv, vertexColour());
}

}  // namespace

const TCanvas& currentCanvas() {
  return state();
}

void resetCanvas() {
  // The defaults include masked blending and a white colour, not plain alpha blending.
  state() = TCanvas{};
  updateMatrix();
}

void selectColour(int red, int green, int blue) {
  TCanvas& c = state();
  c.red = std::clamp(red, 0, 255);
  c.green = std::clamp(green, 0, 255);
  c.blue = std::clamp(blue, 0, 255);
}

void selectAlpha(double alpha) {
  // NaN is caught first because std::clamp would let it through, and vertexColour would then round
  // it to an unspecified number.
  state().alpha = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
}

void selectBlendMode(int mode) {
  // The range test relies on the BlendMode values having no gaps between kMasked and kShade.
  if (mode >= kMasked && mode <= kShade) state().blendMode = mode;
}

void selectRotationAndScale(double degrees, double scaleX, double scaleY) {
  TCanvas& c = state();
  c.rotation = degrees;
  c.scaleX = scaleX;
  c.scaleY = scaleY;
  updateMatrix();
}

void selectScale(double scaleX, double scaleY) {
  selectRotationAndScale(state().rotation, scaleX, scaleY);
}

void drawImage(const TImage* image, double x, double y, int frame) {
  // A null image or a frame outside the sheet draws nothing.
  if (!image || frame < 0 || frame >= image->frames()) return;
  // Masked drawing asks for a different texture from the other modes, so the blend mode must be
  // selected before the call.
  auto* texture = static_cast<SDL_Texture*>(image->texture(state().blendMode == kMasked));
  if (!texture) return;
  const float sheetWidth = static_cast<float>(image->sheetWidth());
  const float sheetHeight = static_cast<float>(image->sheetHeight());
  // Texture coordinates are fractions of the whole sheet: a 32 pixel wide frame at 32 in a 128
  // pixel wide sheet runs from 0.25 to 0.5.
  const float u0 = image->frameLeft(frame) / sheetWidth, v0 = image->frameTop(frame) / sheetHeight;
  const float u1 = u0 + image->width() / sheetWidth, v1 = v0 + image->height() / sheetHeight;
  const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  // Shifting by the handle puts it at the matrix's origin, which rotation and scale leave in
  // place. A handle at 16 on a 32 pixel picture gives corners from -16 to 16.
  rectangleAt(texture, uv, -image->handleX(), -image->handleY(), image->width(), image->height(), x,
              y);
}

void drawText(std::string_view text, double x, double y) {
  SDL_Texture* font = textures().font;
  if (!font) return;
  const float atlasWidth = kFontColumns * kGlyphWidth, atlasHeight = kFontRows * kGlyphHeight;
  // Counted in unscaled pixels along the text; place turns and scales it, so glyph spacing follows
  // the matrix.
  double pen = 0;
  for (char ch : text) {
    const auto code = static_cast<unsigned char>(ch);
    if (!glyphAdvances(code)) continue;  // other characters are skipped without moving the pen
    // The space and the last glyph get no quad but still move the pen.
    if (code != ' ' && code != kLastGlyph) {
      const int cell = code - kFirstGlyph;
      const float u0 = (cell % kFontColumns) * kGlyphWidth / atlasWidth;
      const float v0 = (cell / kFontColumns) * kGlyphHeight / atlasHeight;
      const float u1 = u0 + kGlyphWidth / atlasWidth, v1 = v0 + kGlyphHeight / atlasHeight;
      const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      rectangleAt(font, uv, pen, 0, kGlyphWidth, kGlyphHeight, x, y);
    }
    pen += kGlyphWidth;
  }
}

void drawRectangle(double x, double y, double width, double height) {
  SDL_Texture* white = textures().white;
  if (!white) return;
  // All four corners sample the middle of the single white pixel, so the vertex colour alone gives
  // the fill.
  const SDL_FPoint uv[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
  rectangleAt(white, uv, 0, 0, width, height, x, y);
}

// An odd last number is ignored, and fewer than three points draw nothing. A fan from the first
// point fills a convex outline correctly; a hollow one can be overpainted outside its edge.
void drawPolygon(std::span<const float> points) {
  SDL_Texture* white = textures().white;
  const int count = static_cast<int>(points.size() / 2);
  if (!white || count < 3) return;
  std::vector<SDL_FPoint> placed(count);
  for (int i = 0; i < count; ++i) placed[i] = place(points[2 * i], points[2 * i + 1], 0, 0);
  canvasDriver().fan(white, sdlBlend(state().blendMode), placed.data(), count, {0.5f, 0.5f},
                     vertexColour());
}

// Counts with the same glyphAdvances test that moves the pen in drawText, so the two agree: five
// advancing characters are 40 pixels wide. Change both together.
int textWidth(std::string_view text) {
  return kGlyphWidth * static_cast<int>(std::count_if(text.begin(), text.end(), [](char ch) {
           return glyphAdvances(static_cast<unsigned char>(ch));
         }));
}

int textHeight() {
  return kGlyphHeight;
}

}  // namespace platform

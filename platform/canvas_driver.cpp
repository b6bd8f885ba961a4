/*
 * Gathers shapes into one list of vertices and indices for as long as texture and blend mode stay
 * the same, and sends them to SDL in a single call. begin() flushes the waiting batch when either
 * changes, and end() flushes at once when batching is off. Code that alters a texture in use must
 * flush first.
 */
#include "platform/canvas_driver.h"

#include "platform/internal.h"

namespace platform {

TCanvasDriver& canvasDriver() {
  static TCanvasDriver instance;
  return instance;
}

void TCanvasDriver::begin(SDL_Texture* texture, SDL_BlendMode blend) {
  if (!vertices_.empty() && (texture != texture_ || blend != blend_)) flush();
  texture_ = texture;
  blend_ = blend;
}

void TCanvasDriver::end() {
  if (!batching_) flush();
}

void TCanvasDriver::quad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint corners[4],
                         const SDL_FPoint uv[4], SDL_Color colour) {
  begin(texture, blend);
  const int first = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back(SDL_Vertex{corners[i], colour, uv[i]});
  // Indices count from the start of the batch: a second quad begins at 4 and adds 4, 5, 6, 4, 6,
  // 7.
  for (int offset : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + offset);
  end();
}

void TCanvasDriver::fan(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint* points,
                        int count, SDL_FPoint uv, SDL_Color colour) {
  if (count < 3) return;
  begin(texture, blend);
  const int first = static_cast<int>(vertices_.size());
  for (int i = 0; i < count; ++i) vertices_.push_back(SDL_Vertex{points[i], colour, uv});
  // Five points give three triangles: 0 1 2, 0 2 3 and 0 3 4.
  for (int i = 1; i + 1 < count; ++i) {
    indices_.push_back(first);
    indices_.push_back(first + i);
    indices_.push_back(first + i + 1);
  }
  end();
}

void TCanvasDriver::flush() {
  if (vertices_.empty()) return;
  SDL_Renderer* renderer = detail::display().renderer;
  if (renderer) {
    // The blend mode belongs to the texture, and one atlas page serves several modes, so it is set
    // before each call.
    if (texture_) SDL_SetTextureBlendMode(texture_, blend_);
    SDL_RenderGeometry(renderer, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    ++renderCalls_;
  }
  // Also reached without a renderer, so shapes drawn then are dropped and do not pile up.
  discard();
}

void TCanvasDriver::discard() {
  vertices_.clear();
  indices_.clear();
  texture_ = nullptr;
}

namespace detail {
void flushDrawing() {
  canvasDriver().flush();
}
}  // namespace detail

}  // namespace platform

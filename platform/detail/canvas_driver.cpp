#include "platform/detail/canvas_driver.h"

#include "platform/detail/state.h"

namespace platform {

TCanvasDriver::Batch& TCanvasDriver::begin(SDL_Texture* texture, SDL_BlendMode blend) {
  if (open_ && batches_.back().texture == texture && batches_.back().blend == blend)
    return batches_.back();
  Batch& batch = batches_.emplace_back();
  batch.texture = texture;
  batch.blend = blend;
  batch.firstVertex = static_cast<int>(vertices_.size());
  batch.firstIndex = static_cast<int>(indices_.size());
  open_ = true;
  return batch;
}

void TCanvasDriver::end() {
  if (!batching_) open_ = false;
}

void TCanvasDriver::quad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint corners[4],
                         const SDL_FPoint uv[4], SDL_Color colour) {
  Batch& batch = begin(texture, blend);
  const int first = static_cast<int>(vertices_.size()) - batch.firstVertex;
  for (int i = 0; i < 4; ++i) vertices_.push_back(SDL_Vertex{corners[i], colour, uv[i]});
  for (int offset : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + offset);
  batch.vertexCount += 4;
  batch.indexCount += 6;
  end();
}

void TCanvasDriver::fan(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint* points,
                        int count, SDL_FPoint uv, SDL_Color colour) {
  if (count < 3) return;
  Batch& batch = begin(texture, blend);
  const int first = static_cast<int>(vertices_.size()) - batch.firstVertex;
  for (int i = 0; i < count; ++i) vertices_.push_back(SDL_Vertex{points[i], colour, uv});
  batch.vertexCount += count;
  for (int i = 1; i + 1 < count; ++i) {
    indices_.push_back(first);
    indices_.push_back(first + i);
    indices_.push_back(first + i + 1);
    batch.indexCount += 3;
  }
  end();
}

void TCanvasDriver::clear() {
  batches_.emplace_back().clear = true;
  open_ = false;
}

void TCanvasDriver::flush() {
  if (batches_.empty()) return;
  if (SDL_Renderer* renderer = detail::display().renderer; renderer && !detail::display().lost) {
    for (const Batch& batch : batches_) {
      if (batch.clear) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        continue;
      }
      if (batch.texture) SDL_SetTextureBlendMode(batch.texture, batch.blend);
      SDL_RenderGeometry(renderer, batch.texture, vertices_.data() + batch.firstVertex,
                         batch.vertexCount, indices_.data() + batch.firstIndex, batch.indexCount);
      ++renderCalls_;
    }
    rendered_ = true;
  }
  discard();
}

void TCanvasDriver::discard() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  open_ = false;
}

}  // namespace platform

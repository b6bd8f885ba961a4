/*
 * Queues drawings in call order and sends them to the SDL renderer on flush. quad and fan turn
 * shapes into triangles and pass them to add, which joins or opens a batch and cuts shapes that
 * reach too far past the window. Batches share one vertex list and one index list, each batch
 * noting where its part begins. Screen clears and plain shaded fills are queued as batches without
 * triangles, so they keep their place among the drawings.
 */
#include "platform/detail/canvas_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/detail/clip.h"
#include "platform/detail/state.h"

namespace platform {

TCanvasDriver::Batch& TCanvasDriver::begin(SDL_Texture* texture, SDL_BlendMode blend) {
  // Only the last batch can be joined: adding to an earlier one would paint this drawing beneath
  // those queued in between.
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
  // Without batching, each drawing closes its batch, so the next one starts another even with the
  // same texture and blend mode.
  if (!batching_) open_ = false;
}

// A width or height of 0 or less turns cutting off. The size is read when a drawing is added, so
// drawings already queued are not cut anew.
void TCanvasDriver::setWindow(float width, float height, bool cutAtEdges) {
  width_ = width;
  height_ = height;
  cutAtEdges_ = cutAtEdges;
}

// Tests the box around all corners, of which there must be at least one. In an 800x600 window, a
// shape reaching x = 1601 is always cut, while one reaching 900 is cut only with cutAtEdges_ set.
bool TCanvasDriver::needsCutting(const SDL_Vertex* corners, int count) const {
  if (width_ <= 0 || height_ <= 0) return false;
  float left = corners[0].position.x, right = left;
  float top = corners[0].position.y, bottom = top;
  for (int i = 1; i < count; ++i) {
    left = std::min(left, corners[i].position.x);
    right = std::max(right, corners[i].position.x);
    top = std::min(top, corners[i].position.y);
    bottom = std::max(bottom, corners[i].position.y);
  }
  // Far beyond the window: one window's size past any side.
  if (left < -width_ || right > 2 * width_ || top < -height_ || bottom > 2 * height_) return true;
  return cutAtEdges_ && (left < 0 || top < 0 || right > width_ || bottom > height_);
}

// A clipped triangle stays convex, so a fan from its first corner fills it: five corners become
// three triangles and nine indices.
void TCanvasDriver::addCut(Batch& batch, const SDL_Vertex triangle[3]) {
  SDL_Vertex cut[detail::kMaxClippedCorners];
  const int count = detail::clipTriangle(triangle, SDL_FRect{0, 0, width_, height_}, cut);
  if (count < 3) return;  // nothing of it is seen
  // Taken before the insert, and relative to the batch, because flush hands SDL a pointer to the
  // batch's own first vertex.
  const int first = static_cast<int>(vertices_.size()) - batch.firstVertex;
  vertices_.insert(vertices_.end(), cut, cut + count);
  batch.vertexCount += count;
  for (int i = 1; i + 1 < count; ++i) {
    indices_.insert(indices_.end(), {first, first + i, first + i + 1});
    batch.indexCount += 3;
  }
}

void TCanvasDriver::add(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* corners,
                        int count, const int* triangles, int triangleCount) {
  Batch& batch = begin(texture, blend);
  // Cut triangles each get their own vertices; an uncut shape keeps its corners shared through the
  // indices.
  if (needsCutting(corners, count)) {
    for (int t = 0; t < triangleCount; ++t) {
      const SDL_Vertex triangle[3] = {corners[triangles[3 * t]], corners[triangles[3 * t + 1]],
                                      corners[triangles[3 * t + 2]]};
      addCut(batch, triangle);
    }
  } else {
    const int first = static_cast<int>(vertices_.size()) - batch.firstVertex;
    vertices_.insert(vertices_.end(), corners, corners + count);
    // If the batch already holds 4 vertices, a second quad's triangles 0 1 2 and 0 2 3 become 4 5
    // 6 and 4 6 7.
    for (int i = 0; i < 3 * triangleCount; ++i) indices_.push_back(first + triangles[i]);
    batch.vertexCount += count;
    batch.indexCount += 3 * triangleCount;
  }
  end();
}

void TCanvasDriver::quad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint corners[4],
                         const SDL_FPoint uv[4], SDL_Color colour) {
  // With plainShade_ set, an untextured multiplying quad with level and upright sides becomes a
  // rectangle fill. A quad turned by any other angle than a half turn fails the comparisons and
  // goes out as triangles.
  if (plainShade_ && !texture && blend == SDL_BLENDMODE_MOD && corners[0].y == corners[1].y &&
      corners[1].x == corners[2].x && corners[2].y == corners[3].y &&
      corners[3].x == corners[0].x) {
    // Minimum and absolute difference allow for corners mirrored by a negative scale or a half
    // turn, where corner 0 is not the top-left.
    const float left = std::min(corners[0].x, corners[2].x),
                top = std::min(corners[0].y, corners[2].y);
    Batch& fill = batches_.emplace_back();
    fill.shadedFill = true;
    fill.fillRect = SDL_FRect{left, top, std::abs(corners[2].x - corners[0].x),
                              std::abs(corners[2].y - corners[0].y)};
    fill.fillColour = colour;
    // The last batch is now a fill without triangles, so the next drawing must not join it.
    open_ = false;
    return;
  }
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) vertices[i] = SDL_Vertex{corners[i], colour, uv[i]};
  static constexpr int kTriangles[6] = {0, 1, 2, 0, 2, 3};
  add(texture, blend, vertices, 4, kTriangles, 2);
}

// Five points give the triangles 0 1 2, 0 2 3 and 0 3 4, hence count - 2. The two member lists are
// only scratch space, refilled on each call.
void TCanvasDriver::fan(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint* points,
                        int count, SDL_FPoint uv, SDL_Color colour) {
  if (count < 3) return;
  fanVertices_.clear();
  fanTriangles_.clear();
  for (int i = 0; i < count; ++i) fanVertices_.push_back(SDL_Vertex{points[i], colour, uv});
  for (int i = 1; i + 1 < count; ++i) fanTriangles_.insert(fanTriangles_.end(), {0, i, i + 1});
  add(texture, blend, fanVertices_.data(), count, fanTriangles_.data(), count - 2);
}

// Only queued here: the screen is cleared when flush reaches this entry, after the drawings queued
// before it.
void TCanvasDriver::clear() {
  batches_.emplace_back().clear = true;
  open_ = false;
}

void TCanvasDriver::flush() {
  if (batches_.empty()) return;
  // With no renderer, or a lost one, nothing is sent, yet the queue is still emptied below, so
  // those drawings are dropped rather than kept for later.
  if (SDL_Renderer* renderer = detail::display().renderer; renderer && !detail::display().lost) {
    frameScaler().beginDrawing();
    for (const Batch& batch : batches_) {
      if (batch.clear) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        continue;
      }
      if (batch.shadedFill) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_MOD);
        // Alpha is fixed at 255 because SDL's multiplying blend takes only the colour channels
        // into account.
        SDL_SetRenderDrawColor(renderer, batch.fillColour.r, batch.fillColour.g, batch.fillColour.b,
                               255);
        SDL_RenderFillRectF(renderer, &batch.fillRect);
        ++renderCalls_;
        continue;
      }
      // The blend mode is set for each batch, as SDL keeps it on the texture or the renderer and
      // an earlier batch may have left another one there.
      if (batch.texture)
        SDL_SetTextureBlendMode(batch.texture, batch.blend);
      else
        SDL_SetRenderDrawBlendMode(renderer, batch.blend);  // untextured triangles blend so
      SDL_RenderGeometry(renderer, batch.texture, vertices_.data() + batch.firstVertex,
                         batch.vertexCount, indices_.data() + batch.firstIndex, batch.indexCount);
      ++renderCalls_;
    }
    rendered_ = true;
  }
  discard();
}

// open_ must fall together with the batches, or begin would look at the last entry of an empty
// list. The count of render calls is kept.
void TCanvasDriver::discard() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  open_ = false;
}

}  // namespace platform

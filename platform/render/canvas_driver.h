#pragma once
// Carries drawings out as textured triangles. Consecutive triangles with the same texture and
// blend mode form one batch, sent to the renderer in one call. A frame's batches and clears wait
// until the frame is shown, so a frame that turns out unchanged is never rendered at all.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/clip.h"

namespace platform::detail {

class TCanvasDriver {
 public:
  // Four corners in drawing order (top-left, top-right, bottom-right, bottom-left).
  void quad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint corners[4],
            const SDL_FPoint uv[4], SDL_Color colour);
  // A fan of triangles from the first point.
  void fan(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint* points, int count,
           SDL_FPoint uv, SDL_Color colour);
  // Fills the frame with black, in its turn among the drawings.
  void clear();
  // Sends everything waiting to the renderer now.
  void flush();
  // Forgets what is waiting (its renderer is gone, or the frame is not to be rendered).
  void discard();
  // Whether anything of the frame being drawn has reached the renderer already.
  bool renderedSinceShown() const { return rendered_; }
  // The frame was shown or skipped: a new one begins.
  void frameDone() { rendered_ = false; }

  // The texture of the batch being gathered, if any.
  SDL_Texture* pendingTexture() const { return open_ ? batches_.back().texture : nullptr; }

  // Where drawings can be seen (the window, in the game's pixels). Triangles reaching far beyond
  // it are cut to it; with `cutAtEdges` (for a renderer that goes wrong on triangles leaving
  // the window), every triangle that leaves it is.
  void setWindow(float width, float height, bool cutAtEdges);
  bool cutsAtEdges() const { return cutAtEdges_; }

  // Whether shaded fills come without texture (see fillTexture in canvas.cpp): an upright one is
  // then drawn as a filled rectangle, which every renderer shades right.
  void setPlainShade(bool on) { plainShade_ = on; }
  bool plainShade() const { return plainShade_; }

  void setBatching(bool on) { batching_ = on; }
  std::uint64_t renderCalls() const { return renderCalls_; }

 private:
  struct Batch {
    bool clear = false;
    bool shadedFill = false;  // a plain rectangle shaded with fillColour, drawn as a filled rect
    SDL_FRect fillRect{};
    SDL_Color fillColour{};
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  };
  Batch& begin(SDL_Texture* texture, SDL_BlendMode blend);
  void end();
  // Adds a shape given as corners and triangles (three corner numbers each), cut as needed.
  void add(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* corners, int count,
           const int* triangles, int triangleCount);
  bool needsCutting(const SDL_Vertex* corners, int count) const;
  // The side of the cells a shape must be cut into for the software renderer; 0 when it needs
  // none (see canvas_driver.cpp).
  float softwareCell(SDL_Texture* texture, const SDL_Vertex* corners, const int* triangles,
                     int triangleCount) const;
  // The side of the cells that keep SDL's software renderer's texture arithmetic in range on
  // `texture`; 0 on another renderer.
  float softwareSide(SDL_Texture* texture) const;
  // Adds a quad whose texture runs along the window's axes, for the software renderer, in pieces
  // of whole texels or within one (see cutAxis); false when it is not such a quad.
  bool addAlongAxes(Batch& batch, SDL_Texture* texture, const SDL_Vertex corners[4]);
  // Adds a turned picture much enlarged texel by texel, for the software renderer; false when
  // the shape is not such a picture (see canvas_driver.cpp).
  bool addTexelPieces(Batch& batch, SDL_Texture* texture, const SDL_Vertex* corners,
                      const int* triangles, int triangleCount);
  // Adds what lies inside the window of a triangle, in pieces no larger than `cell` if not 0.
  void addCut(Batch& batch, const SDL_Vertex triangle[3], float cell);
  void addPiece(Batch& batch, const SDL_Vertex triangle[3], const detail::ClipSides& sides);

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;             // relative to their batch's first vertex
  std::vector<SDL_Vertex> fanVertices_;  // a polygon on its way in, kept to reuse the memory
  std::vector<int> fanTriangles_;
  std::vector<Batch> batches_;
  std::vector<detail::AxisPiece> xPieces_, yPieces_;  // kept to reuse the memory
  bool open_ = false;                                 // the last batch takes more triangles
  float width_ = 0, height_ = 0;                      // see setWindow; no window: nothing is cut
  bool cutAtEdges_ = false;
  bool plainShade_ = false;
  bool batching_ = true;
  bool rendered_ = false;
  std::uint64_t renderCalls_ = 0;
};

TCanvasDriver& canvasDriver();

// Sends the drawings waiting to the renderer (before its textures change).
void flushDrawing();

}  // namespace platform::detail

#pragma once
// Carries drawings out as textured triangles. Consecutive triangles with the same texture and
// blend mode go to the renderer in one call.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform {

class TCanvasDriver {
 public:
  // Four corners in drawing order (top-left, top-right, bottom-right, bottom-left).
  void quad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint corners[4],
            const SDL_FPoint uv[4], SDL_Color colour);
  // A fan of triangles from the first point.
  void fan(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint* points, int count,
           SDL_FPoint uv, SDL_Color colour);
  // Sends what is waiting to the renderer.
  void flush();
  // Forgets what is waiting (its renderer is gone).
  void discard();

  // The texture of the drawings waiting, if any.
  SDL_Texture* pendingTexture() const { return vertices_.empty() ? nullptr : texture_; }

  void setBatching(bool on) { batching_ = on; }
  std::uint64_t renderCalls() const { return renderCalls_; }

 private:
  void begin(SDL_Texture* texture, SDL_BlendMode blend);
  void end();

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Texture* texture_ = nullptr;
  SDL_BlendMode blend_ = SDL_BLENDMODE_NONE;
  bool batching_ = true;
  std::uint64_t renderCalls_ = 0;
};

TCanvasDriver& canvasDriver();

}  // namespace platform

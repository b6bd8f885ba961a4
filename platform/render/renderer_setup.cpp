/*
 * Makes textures with their scaling and blending already set, and reads the scale of the display's
 * renderer.
 */
#include "platform/render/renderer_setup.h"

#include "platform/frame/state.h"

namespace platform::detail {

SDL_Texture* makeTexture(SDL_Renderer* renderer, int width, int height, const TextureSetup& setup) {
  if (!renderer) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(renderer, setup.format, setup.access, width, height);
  // A failed creation ends here, before the setters are handed a null texture; otherwise the
  // caller must destroy what it gets.
  if (!texture) return nullptr;
  SDL_SetTextureScaleMode(texture, setup.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture, setup.blend);
  return texture;
}

SDL_FPoint renderScale() {
  SDL_FPoint scale{1, 1};
  if (SDL_Renderer* renderer = display().renderer) SDL_RenderGetScale(renderer, &scale.x, &scale.y);
  return scale;
}

}  // namespace platform::detail

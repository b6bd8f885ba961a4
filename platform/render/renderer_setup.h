#pragma once
// What more than one part asks of the renderer: a texture made and set up in one step, and the
// scale the renderer draws the game's pixels at.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <SDL.h>

namespace platform::detail {

// How a new texture is sampled when scaled, and how it is laid over what is drawn.
struct TextureSetup {
  Uint32 format = SDL_PIXELFORMAT_RGBA32;
  SDL_TextureAccess access = SDL_TEXTUREACCESS_STATIC;
  bool smooth = false;  // linear sampling, else the nearest pixel
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

// A texture of the renderer's, set up as asked; nullptr when there is no renderer or it refuses.
SDL_Texture* makeTexture(SDL_Renderer* renderer, int width, int height, const TextureSetup& setup);

// The current renderer's scale, window pixels per game pixel each way; 1 by 1 without one.
SDL_FPoint renderScale();

}  // namespace platform::detail

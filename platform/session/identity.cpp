#include "platform/identity.h"

#include <cstdlib>

#include "platform/frame/state.h"
#include "platform/images/png_decode.h"

namespace platform {

void setApplicationId(const char* id) {
  detail::state().program.appId = id ? id : "";
  if (detail::state().program.appId.empty()) return;
  // SDL takes the window's class and app id from these as its video starts. One the player set
  // stays theirs.
  ::setenv("SDL_VIDEO_X11_WMCLASS", id, 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", id, 0);
}

void setApplicationIcon(const unsigned char* png, std::size_t size) {
  detail::state().program.icon = png;
  detail::state().program.iconSize = png ? size : 0;
}

namespace detail {

void showIcon(SDL_Window* window) {
  const ProgramPlace& program = state().program;
  if (!program.icon) return;
  // A picture that does not decode leaves the window system's own icon.
  std::optional<DecodedPng> picture = decodePngMemory(program.icon, program.iconSize);
  if (!picture) return;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(picture->rgba.data(), picture->width, picture->height, 32,
                                         picture->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace detail

}  // namespace platform

/*
 * Asks SDL for its current video driver's name and matches it exactly against the names known
 * here.
 */
#include "platform/session/window_system.h"

#include <SDL.h>

namespace platform::detail {

WindowSystem windowSystemOfDriver(const char* driver) {
  // SDL has no current driver until its video starts, and SDL_strcmp needs a real string.
  if (!driver) return WindowSystem::kNone;
  if (SDL_strcmp(driver, "x11") == 0) return WindowSystem::kX11;
  if (SDL_strcmp(driver, "wayland") == 0) return WindowSystem::kWayland;
  for (const char* unseen : {"offscreen", "dummy", "evdev"})
    if (SDL_strcmp(driver, unseen) == 0) return WindowSystem::kOffscreen;
  return WindowSystem::kOther;
}

WindowSystem windowSystem() {
  return windowSystemOfDriver(SDL_GetCurrentVideoDriver());
}

}  // namespace platform::detail

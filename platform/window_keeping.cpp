// The window as the player left it: its size and place followed while it is open, kept in a
// file of the player's own as the program ends, and given back as it starts again.
#include <SDL.h>

#include <vector>

#include "platform/detail/state.h"
#include "platform/detail/window_state.h"

namespace platform::detail {

namespace {

WindowKeeping& keeping() {
  return state().windowKeeping;
}

// Wayland does not tell a window where it is, nor lets it choose.
bool placesWindows() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && SDL_strcmp(driver, "wayland") != 0;
}

std::vector<Rectangle> desktops() {
  std::vector<Rectangle> found;
  for (int index = 0; index < SDL_GetNumVideoDisplays(); ++index) {
    SDL_Rect room{};
    if (SDL_GetDisplayUsableBounds(index, &room) == 0 && room.w > 0 && room.h > 0)
      found.push_back({room.x, room.y, room.w, room.h});
  }
  return found;
}

bool maximisedOrFull(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) != 0;
}

// Runs as SDL queues each event, whoever pumps it.
int followWindow(void* /*unused*/, SDL_Event* event) {
  SDL_Window* window = display().window;
  if (!window || event->type != SDL_WINDOWEVENT ||
      event->window.windowID != SDL_GetWindowID(window))
    return 1;
  WindowKeeping& k = keeping();
  switch (event->window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (maximisedOrFull(window)) break;
      k.earlierWidth = k.width;
      k.earlierHeight = k.height;
      k.width = event->window.data1;
      k.height = event->window.data2;
      break;
    case SDL_WINDOWEVENT_MOVED:
      if (!k.hasPosition || maximisedOrFull(window)) break;
      k.earlierX = k.x;
      k.earlierY = k.y;
      k.earlierFrameCorner = k.frameCorner;
      k.x = event->window.data1;
      k.y = event->window.data2;
      k.frameCorner = false;
      break;
    case SDL_WINDOWEVENT_MAXIMIZED: {
      // The size and place it took on the way were the maximised ones: the earlier come back.
      int width = 0, height = 0;
      SDL_GetWindowSize(window, &width, &height);
      if (width == k.width && height == k.height && k.earlierWidth > 0) {
        k.width = k.earlierWidth;
        k.height = k.earlierHeight;
        k.x = k.earlierX;
        k.y = k.earlierY;
        k.frameCorner = k.earlierFrameCorner;
      }
      break;
    }
    default:
      break;
  }
  return 1;
}

}  // namespace

WindowOpening windowOpening(int width, int height, bool fullScreen) {
  WindowOpening opening;
  opening.width = width;
  opening.height = height;
  opening.fullScreen = fullScreen;
  keeping().maximisedBeforeFullScreen = false;
  const std::optional<WindowPlacement> kept = loadPlacement(placementPath(state().program.appId));
  if (!kept) return opening;
  const WindowPlacement placement = boundPlacement(*kept, width, height, desktops());
  opening.width = placement.width;
  opening.height = placement.height;
  if (placement.hasPosition && placesWindows()) {
    opening.centred = false;
    opening.x = placement.x;
    opening.y = placement.y;
  }
  opening.fullScreen = placement.fullScreen || fullScreen;
  opening.maximised = placement.maximised && !opening.fullScreen;
  keeping().maximisedBeforeFullScreen = placement.maximised && opening.fullScreen;
  return opening;
}

void windowOpened(const WindowOpening& opening) {
  SDL_Window* window = display().window;
  showIcon(window);
  WindowKeeping& k = keeping();
  k.width = k.earlierWidth = opening.width;
  k.height = k.earlierHeight = opening.height;
  k.hasPosition = placesWindows();
  k.x = k.y = k.earlierX = k.earlierY = 0;
  k.frameCorner = k.earlierFrameCorner = false;
  if (k.hasPosition && !opening.maximised && !opening.fullScreen) {
    SDL_GetWindowPosition(window, &k.x, &k.y);
    k.earlierX = k.x;
    k.earlierY = k.y;
  } else if (k.hasPosition) {
    // Opened maximised or full screen: where it sits once restored is the window system's say.
    k.hasPosition = !opening.centred;
    k.x = k.earlierX = opening.x;
    k.y = k.earlierY = opening.y;
    k.frameCorner = k.earlierFrameCorner = true;
  }
  SDL_DelEventWatch(followWindow, nullptr);  // followed once, whatever came before
  SDL_AddEventWatch(followWindow, nullptr);
}

void keepWindowPlacement() {
  Display& d = display();
  if (!d.window) return;
  const std::string path = placementPath(state().program.appId);
  if (!d.lost && !path.empty()) {
    SDL_PumpEvents();  // the last moves and sizes the window system told
    savePlacement(path, placementNow());
  }
  SDL_DelEventWatch(followWindow, nullptr);
}

WindowPlacement placementNow() {
  const WindowKeeping& k = keeping();
  const Uint32 flags = SDL_GetWindowFlags(display().window);
  WindowPlacement placement;
  placement.width = k.width;
  placement.height = k.height;
  placement.hasPosition = k.hasPosition;
  placement.x = k.x;
  placement.y = k.y;
  // The window system puts a window asked for at a place with its frame's corner there.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (k.hasPosition && !k.frameCorner &&
      SDL_GetWindowBordersSize(display().window, &top, &left, &bottom, &right) == 0) {
    placement.x -= left;
    placement.y -= top;
  }
  placement.fullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
  placement.maximised =
      placement.fullScreen ? k.maximisedBeforeFullScreen : (flags & SDL_WINDOW_MAXIMIZED) != 0;
  return placement;
}

void toggleFullScreen() {
  Display& d = display();
  if (!d.window) return;
  WindowKeeping& k = keeping();
  const Uint32 flags = SDL_GetWindowFlags(d.window);
  if (flags & SDL_WINDOW_FULLSCREEN) {
    SDL_SetWindowFullscreen(d.window, 0);
    if (k.maximisedBeforeFullScreen) SDL_MaximizeWindow(d.window);
  } else {
    k.maximisedBeforeFullScreen = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    SDL_SetWindowFullscreen(d.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  d.redraw = true;
}

}  // namespace platform::detail

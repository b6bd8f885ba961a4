// The window as the player left it: its size and place followed while it is open, kept in a
// file of the player's own as the program ends, and given back as it starts again.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/files/window_state.h"
#include "platform/frame/state.h"
#include "platform/session/window_system.h"

namespace platform::detail {

namespace {

WindowKeeping& keeping() {
  return state().windowKeeping;
}

// Wayland does not tell a window where it is, nor lets it choose.
bool placesWindows() {
  const WindowSystem system = windowSystem();
  return system != WindowSystem::kNone && system != WindowSystem::kWayland;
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

// The frame's edges, noted while the window is neither maximised nor full screen: a place kept is
// the frame's corner, and the window restored gets its frame back. None (all zero) is what the
// window system says of a window it has not framed yet, or while it changes the frame: the
// edges seen before stay. Says whether the window has a frame.
bool noteFrame(SDL_Window* window) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (!window || maximisedOrFull(window) ||
      SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 ||
      top + left + bottom + right == 0)
    return false;
  keeping().frameLeft = left;
  keeping().frameTop = top;
  return true;
}

// A window whose frame does not lie wholly within the room of its desktop is made to: no larger
// than the room less the frame, and moved in.
void fitOnDesktop(SDL_Window* window) {
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_Rect room{};
  const int index = SDL_GetWindowDisplayIndex(window);
  if (maximisedOrFull(window) || index < 0 || SDL_GetDisplayUsableBounds(index, &room) != 0 ||
      SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
    return;
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &width, &height);
  const int fitWidth = std::clamp(width, 1, std::max(room.w - left - right, 1));
  const int fitHeight = std::clamp(height, 1, std::max(room.h - top - bottom, 1));
  // The frame's corner, within the room; the window's own corner inside the frame.
  const int fitX = std::clamp(x - left, room.x, room.x + room.w - (fitWidth + left + right)) + left;
  const int fitY = std::clamp(y - top, room.y, room.y + room.h - (fitHeight + top + bottom)) + top;
  if (fitWidth != width || fitHeight != height) SDL_SetWindowSize(window, fitWidth, fitHeight);
  if (fitX != x || fitY != y) SDL_SetWindowPosition(window, fitX, fitY);
}

// Sizes and places reported this shortly before the window says it is maximised were its way
// there.
constexpr std::uint64_t kOnTheWay = 300;  // milliseconds
constexpr std::size_t kRemembered = 8;

void takeNormal(const NormalPlace& place) {
  std::vector<NormalPlace>& places = keeping().places;
  if (places.size() == kRemembered) places.erase(places.begin());
  places.push_back(place);
}

// Runs as SDL queues each event, whoever pumps it.
int followWindow(void* /*unused*/, SDL_Event* event) {
  SDL_Window* window = display().window;
  WindowKeeping& k = keeping();
  if (!window || event->type != SDL_WINDOWEVENT ||
      event->window.windowID != SDL_GetWindowID(window) || k.places.empty())
    return 1;
  NormalPlace place = k.places.back();
  place.at = SDL_GetTicks64();
  switch (event->window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (maximisedOrFull(window)) break;
      noteFrame(window);
      place.width = event->window.data1;
      place.height = event->window.data2;
      takeNormal(place);
      break;
    case SDL_WINDOWEVENT_MOVED:
      if (!k.hasPosition || maximisedOrFull(window)) break;
      noteFrame(window);
      place.x = event->window.data1;
      place.y = event->window.data2;
      place.frameCorner = false;
      takeNormal(place);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      while (k.places.size() > 1 && k.places.back().at + kOnTheWay >= place.at) k.places.pop_back();
      break;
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
  // A Wayland window made maximised is asked to be so before its first configure, and SDL then
  // commits it at the size it was made at, which the compositor takes for a protocol error and
  // ends the connection. Asked once the window is shown, the configure that answers is taken as
  // one the player's own maximising brings.
  opening.maximiseWhenShown = opening.maximised && !placesWindows();
  keeping().maximisedBeforeFullScreen = placement.maximised && opening.fullScreen;
  return opening;
}

void windowOpened(const WindowOpening& opening) {
  SDL_Window* window = display().window;
  showIcon(window);
  if (opening.maximiseWhenShown) SDL_MaximizeWindow(window);
  WindowKeeping& k = keeping();
  NormalPlace place;
  place.width = opening.width;
  place.height = opening.height;
  k.hasPosition = placesWindows();
  k.fitted = opening.maximised || opening.fullScreen;  // the window system's say
  if (k.hasPosition && !opening.maximised && !opening.fullScreen) {
    SDL_GetWindowPosition(window, &place.x, &place.y);
  } else if (k.hasPosition) {
    // Opened maximised or full screen: where it sits once restored is the window system's say.
    k.hasPosition = !opening.centred;
    place.x = opening.x;
    place.y = opening.y;
    place.frameCorner = true;
  }
  k.places.assign(1, place);
  SDL_DelEventWatch(followWindow, nullptr);  // followed once, whatever came before
  SDL_AddEventWatch(followWindow, nullptr);
}

void followWindowFrame() {
  SDL_Window* window = display().window;
  WindowKeeping& k = keeping();
  if (!k.hasPosition || !noteFrame(window) || k.fitted) return;
  k.fitted = true;
  fitOnDesktop(window);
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
  const NormalPlace normal = k.places.empty() ? NormalPlace{} : k.places.back();
  const Uint32 flags = SDL_GetWindowFlags(display().window);
  WindowPlacement placement;
  placement.width = normal.width;
  placement.height = normal.height;
  placement.hasPosition = k.hasPosition;
  placement.x = normal.x;
  placement.y = normal.y;
  // The window system puts a window asked for at a place with its frame's corner there; the
  // frame is the one the window has when restored, not the one it has now.
  noteFrame(display().window);
  if (k.hasPosition && !normal.frameCorner) {
    placement.x -= k.frameLeft;
    placement.y -= k.frameTop;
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
  // Sizes the window passes through on the way are none the player chose: the window system may
  // report the maximised size before the window is maximised again.
  const WindowKeeping before = k;
  const Uint32 flags = SDL_GetWindowFlags(d.window);
  if (flags & SDL_WINDOW_FULLSCREEN) {
    SDL_SetWindowFullscreen(d.window, 0);
    if (k.maximisedBeforeFullScreen) {
      SDL_MaximizeWindow(d.window);
      k = before;
    }
  } else {
    k.maximisedBeforeFullScreen = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    SDL_SetWindowFullscreen(d.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  d.redraw = true;
}

}  // namespace platform::detail

#include "platform/input.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/frame/state.h"
#include "platform/render/renderer_setup.h"
#include "platform/session/window_system.h"
#include "platform/sound/sound_inside.h"
#include "platform/speech.h"

namespace platform {

namespace {

detail::InputState& input() {
  return detail::state().input;
}

int buttonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    case SDL_BUTTON_X1:
      return 4;
    case SDL_BUTTON_X2:
      return 5;
    default:
      return 0;
  }
}

// The keys that move the focus, by virtual-key code.
std::optional<FocusMove> focusMoveOf(int code) {
  switch (code) {
    case kKeyLeft:
      return FocusMove::kLeft;
    case kKeyRight:
      return FocusMove::kRight;
    case kKeyUp:
      return FocusMove::kUp;
    case kKeyDown:
      return FocusMove::kDown;
    default:
      return std::nullopt;
  }
}

detail::Activator activatorOf(int code) {
  if (code == kKeyEnter) return detail::kByEnter;
  if (code == kKeySpace) return detail::kBySpace;
  return detail::Activator{};
}

// Whether the pointer, now at (gameX, gameY) in the game's pixels, left the place on the desktop
// where it stood as the focus took the lead.
bool movedOnDesktop(int gameX, int gameY) {
  const detail::DesktopPoint now = detail::desktopPointer(gameX, gameY);
  const detail::DesktopPoint& then = input().focus.desktop;
  const double slack = std::max(now.slack, then.slack);
  return std::abs(now.x - then.x) >= slack || std::abs(now.y - then.y) >= slack;
}

// Where the window system tells no window's place (Wayland), the pointer's place on the desktop
// cannot be worked out, and a window made full screen or resized moves a still pointer within
// it. There, the pointer's reports within this time of a change of the window only mark where
// it now rests: a player moving the mouse goes on moving and takes over right after.
constexpr std::int64_t kWindowSettleMicros = 500'000;

bool windowPlaceUnknown() {
  if (const std::optional<bool> told = detail::seams().windowPlaceUnknown) return *told;
  return detail::windowSystem() == detail::WindowSystem::kWayland;
}

// The pointer, now at (gameX, gameY), reported while the focus leads.
void pointerReported(int gameX, int gameY) {
  detail::FocusState& focus = input().focus;
  const std::int64_t changedAt = focus.windowChangedAt;
  if (changedAt != detail::FocusState::kNever &&
      detail::microsecondClock() - changedAt <= kWindowSettleMicros) {
    focus.desktop = detail::desktopPointer(gameX, gameY);
    return;
  }
  if (movedOnDesktop(gameX, gameY)) detail::mouseTookOver();
}

void handleKeyDown(const SDL_KeyboardEvent& key) {
  const int code = detail::virtualKeyOf(key.keysym.sym);
  const std::optional<FocusMove> move = focusMoveOf(code);
  if (code != detail::kVirtualControl) detail::notCtrlAlone();
  if (key.repeat) {
    if (move) detail::focusKey(*move, true);  // a held arrow walks on; nothing else repeats
    return;
  }
  if (key.keysym.sym == SDLK_F11) {
    detail::windowChanging();
    detail::toggleFullScreen();  // the platform's own key, never seen by a game
    return;
  }
  if (code == kKeyF1 && detail::state().help.page) {
    detail::askForHelp();  // the platform's own while the game has help to show
    return;
  }
  // Ctrl+S on every screen, and the speech keys while speech is on: never the game's.
  if (detail::speechKeyDown(code, (key.keysym.mod & KMOD_CTRL) != 0)) return;
  if (code == 'M' && !(key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
    // M: the platform's own on every screen, said when speech is on.
    say(detail::toggleSound() ? "Sound on" : "Sound off", SpeechKind::kEvent);
    return;
  }
  // From the F1 that opens help to the key that closes it, help takes every other key.
  if (code == 0 || detail::helpTakesKeys()) return;
  input().keys[code].press();
  if (move) {
    detail::focusKey(*move);
  } else if (detail::Activator by = activatorOf(code)) {
    detail::activatorDown(by);
  } else {
    detail::gamePressed();
  }
}

void handleKeyUp(const SDL_KeyboardEvent& key) {
  const int code = detail::virtualKeyOf(key.keysym.sym);
  detail::speechKeyUp(code);
  if (code == 0 || code == detail::kVirtualControl) return;
  input().keys[code].release();
  if (detail::Activator by = activatorOf(code)) detail::activatorUp(by);
}

void handle(const SDL_Event& event) {
  ++detail::state().rest.handled;  // a frame that saw input runs once more before it sleeps
  if (detail::helpClosesOn(event)) return;
  if (detail::handlePadEvent(event)) return;
  detail::InputState& state = input();
  switch (event.type) {
    case SDL_KEYDOWN:
      handleKeyDown(event.key);
      break;
    case SDL_KEYUP:
      handleKeyUp(event.key);
      break;
    case SDL_MOUSEBUTTONDOWN:
      detail::notCtrlAlone();
      detail::mouseTookOver();  // the click goes where the mouse is
      if (int b = buttonIndex(event.button.button)) state.buttons[b].press();
      break;
    case SDL_MOUSEBUTTONUP:
      if (int b = buttonIndex(event.button.button)) state.buttons[b].release();
      break;
    case SDL_MOUSEMOTION:
      // Only the player moving the mouse takes over: a window shown, moved, resized or made full
      // screen under a still pointer sends motion too.
      if (state.focus.leads) pointerReported(event.motion.x, event.motion.y);
      state.x = event.motion.x;
      state.y = event.motion.y;
      break;
    case SDL_QUIT:
      detail::leaveIfDisplayLost();  // a quit may be the display going, not the user
      state.closeFlag = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          state.closeFlag = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          state.forgetPresses();  // presses seen around an activation change are not trusted
          // A Wayland window's frame is drawn anew for its new activation, and shows only once
          // the window's own surface is committed again: a still screen would keep the old frame
          // (or none, its pictures given up) until the next input.
          detail::display().redraw = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          detail::windowChanging();
          detail::display().redraw = true;  // what the window showed may be gone
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          detail::display().redraw = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      detail::frameScaler().targetsLost(event.type == SDL_RENDER_DEVICE_RESET);  // and draws anew
      break;
    default:
      break;
  }
}

// Handles the events SDL already holds, without asking the window system for more.
void handleQueued() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
}

}  // namespace

void pumpMessages() {
  detail::actOnStopSignal();
  detail::InputState& state = input();
  state.stale = false;
  state.asked.clear();
  detail::focusFrameStarts();
  if (!SDL_WasInit(SDL_INIT_VIDEO) || detail::display().lost) return;
  ++state.messageReads;
  SDL_PumpEvents();  // the costly part: the window system, pads and sensors are asked
  handleQueued();
  detail::repeatPadDirections();
}

namespace {

enum class Query { kKeyHits = 1, kKeyHeld, kMouseHits, kMouseHeld, kMouseX, kMouseY, kClose };

// Queries of one frame read the queue once and then the same state; asking again what was
// already answered means the game polls anew without showing a frame, so the queue is read again.
void readQueueFor(Query query, int code = 0) {
  detail::InputState& state = input();
  const std::pair<int, int> asked{static_cast<int>(query), code};
  if (std::find(state.asked.begin(), state.asked.end(), asked) != state.asked.end())
    pumpMessages();
  else
    detail::catchUpInput();  // events already inside SDL cost nothing to take
  state.asked.push_back(asked);
}

}  // namespace

int keyHits(int keyCode) {
  readQueueFor(Query::kKeyHits, keyCode);
  auto found = input().keys.find(keyCode);
  if (found == input().keys.end()) return 0;
  int hits = found->second.hits;
  found->second.hits = 0;
  return hits;
}

int mouseHits(int button) {
  readQueueFor(Query::kMouseHits, button);
  if (button < 1 || button > 7) return 0;
  int hits = input().buttons[button].hits;
  input().buttons[button].hits = 0;
  return hits;
}

bool keyHeld(int keyCode) {
  readQueueFor(Query::kKeyHeld, keyCode);
  auto found = input().keys.find(keyCode);
  return found != input().keys.end() && found->second.held;
}

bool mouseButtonHeld(int button) {
  readQueueFor(Query::kMouseHeld, button);
  return button >= 1 && button <= 7 && input().buttons[button].held;
}

// While the focus leads, the pointer is where the focus is, or where it was when it hid.
int mouseX() {
  readQueueFor(Query::kMouseX);
  const detail::FocusState& f = input().focus;
  return !f.leads ? input().x : f.shown ? f.x : f.leftX;
}

int mouseY() {
  readQueueFor(Query::kMouseY);
  const detail::FocusState& f = input().focus;
  return !f.leads ? input().y : f.shown ? f.y : f.leftY;
}

bool closeRequested() {
  readQueueFor(Query::kClose);
  bool requested = input().closeFlag;
  input().closeFlag = false;
  return requested;
}

namespace detail {

void inputMayBeBehind() {
  input().stale = true;
}

void catchUpInput() {
  if (input().stale)
    pumpMessages();
  else if (SDL_WasInit(SDL_INIT_VIDEO) && !display().lost)
    handleQueued();
}

DesktopPoint desktopPointer(int gameX, int gameY) {
  const Display& d = display();
  if (windowSystem() == WindowSystem::kX11) {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return {static_cast<double>(x), static_cast<double>(y), 1};
  }
  // Elsewhere the game's pixels are mapped back to the window's as the renderer maps them there:
  // scaled, past the bars.
  int windowX = 0, windowY = 0;
  if (d.window && !windowPlaceUnknown()) SDL_GetWindowPosition(d.window, &windowX, &windowY);
  const SDL_FPoint scale = renderScale();
  SDL_Rect viewport{};
  if (d.renderer) SDL_RenderGetViewport(d.renderer, &viewport);
  return {windowX + (gameX + viewport.x) * static_cast<double>(scale.x),
          windowY + (gameY + viewport.y) * static_cast<double>(scale.y),
          std::max(1.0, static_cast<double>(std::max(scale.x, scale.y)))};
}

void windowChanging() {
  if (windowPlaceUnknown()) input().focus.windowChangedAt = microsecondClock();
}

namespace {

// One key table, read both ways: a run of keys whose codes rise together on both sides, or one
// key. Where two keys read as one virtual key (either Ctrl), the first is the one typed.
struct KeyRun {
  SDL_Keycode first;
  int firstVirtual;
  int count;
};
constexpr KeyRun kKeyTable[] = {
    {SDLK_a, 'A', 26},
    {SDLK_0, '0', 10},
    {SDLK_F1, 112, 12},
    {SDLK_BACKSPACE, 8, 1},
    {SDLK_TAB, 9, 1},
    {SDLK_RETURN, 13, 1},
    {SDLK_ESCAPE, kKeyEscape, 1},
    {SDLK_SPACE, 32, 1},
    {SDLK_LEFT, 37, 1},
    {SDLK_UP, 38, 1},
    {SDLK_RIGHT, 39, 1},
    {SDLK_DOWN, 40, 1},
    {SDLK_DELETE, 46, 1},
    {SDLK_LCTRL, kVirtualControl, 1},
    {SDLK_RCTRL, kVirtualControl, 1},
    {SDLK_PAGEUP, kVirtualPageUp, 1},
    {SDLK_PAGEDOWN, kVirtualPageDown, 1},
};

}  // namespace

int virtualKeyOf(SDL_Keycode key) {
  for (const KeyRun& run : kKeyTable)
    if (key >= run.first && key - run.first < run.count)
      return run.firstVirtual + (key - run.first);
  return 0;
}

SDL_Keycode sdlKeyOf(int virtualKey) {
  for (const KeyRun& run : kKeyTable) {
    if (virtualKey >= run.firstVirtual && virtualKey - run.firstVirtual < run.count)
      return run.first + (virtualKey - run.firstVirtual);
  }
  return SDLK_UNKNOWN;
}

}  // namespace detail

}  // namespace platform

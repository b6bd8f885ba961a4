// Game pads: every pad SDL knows as a game controller, opened as it comes and let go as it
// goes, each keeping what it holds. The D-pad and the left stick move the focus as the arrow
// keys do, held ones walking on at the desktop's key-repeat delay and rate; A presses as Enter,
// B counts as Escape, Back asks for help; any button closes help that shows.
#include <SDL_syswm.h>

#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/focus.h"
#include "platform/frame/state.h"
#include "platform/input.h"

// Last: Xlib's macros (Bool, Status, None...) must not reach the platform's own headers.
#include <X11/XKBlib.h>

namespace platform::detail {

namespace {

// The stick counts as pushed past about half way and as let go below a quarter, so that a
// stick resting near the middle does not flicker.
constexpr int kStickOn = 16384, kStickOff = 8192;

InputState& input() {
  return state().input;
}

// Where the window system does not tell its key repeat (Wayland gives it only to the keyboard's
// own listener), the delay and rate most desktops start with.
constexpr int kUsualRepeatDelay = 500, kUsualRepeatInterval = 33;

// The desktop's key-repeat delay and interval in milliseconds, as X11 tells them.
std::pair<int, int> desktopKeyRepeat() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (display().window && SDL_GetWindowWMInfo(display().window, &info) &&
      info.subsystem == SDL_SYSWM_X11) {
    unsigned delay = 0, interval = 0;
    if (XkbGetAutoRepeatRate(info.info.x11.display, XkbUseCoreKbd, &delay, &interval) &&
        delay > 0 && interval > 0)
      return {static_cast<int>(delay), static_cast<int>(interval)};
  }
  return {kUsualRepeatDelay, kUsualRepeatInterval};
}

Pad* padOf(int id) {
  auto found = state().pads.open.find(id);
  return found == state().pads.open.end() ? nullptr : &found->second;
}

void openPad(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  Pads& pads = state().pads;
  if (pads.open.count(id)) {
    SDL_GameControllerClose(controller);  // already open: SDL counts the second opening
    return;
  }
  pads.open[id].controller = controller;
}

// A direction pushed on the D-pad or the stick: one move now, more while it is held.
void directionDown(Pad& pad, FocusMove move) {
  focusKey(move);
  pad.repeating = true;
  pad.repeated = move;
  pad.heldSince = microsecondClock();
  pad.repeatsMade = 0;
}

// Let go on the D-pad or the stick: the walk stops at once, unless the other still holds it.
void directionUp(Pad& pad, FocusMove move) {
  const int m = static_cast<int>(move);
  if (pad.repeating && pad.repeated == move && !pad.dpad[m] && !pad.stick[m]) pad.repeating = false;
}

std::optional<FocusMove> dpadMoveOf(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return FocusMove::kLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return FocusMove::kRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return FocusMove::kUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return FocusMove::kDown;
    default:
      return std::nullopt;
  }
}

void buttonDown(Pad& pad, int button) {
  if (const std::optional<FocusMove> move = dpadMoveOf(button)) {
    pad.dpad[static_cast<int>(*move)] = true;
    directionDown(pad, *move);
    return;
  }
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      pad.holdsA = true;
      activatorDown(kByPadA);
      break;
    case SDL_CONTROLLER_BUTTON_B:
      input().keys[kKeyEscape].press();
      gamePressed();
      break;
    case SDL_CONTROLLER_BUTTON_BACK:
      if (state().help.page) askForHelp();
      break;
    default:
      break;
  }
}

// The pads' A is one activator: it lets go when no pad holds it any more.
void letGoOfA(Pad& pad) {
  if (!pad.holdsA) return;
  pad.holdsA = false;
  for (const auto& [id, other] : state().pads.open)
    if (other.holdsA) return;
  activatorUp(kByPadA);
}

void buttonUp(Pad& pad, int button) {
  if (const std::optional<FocusMove> move = dpadMoveOf(button)) {
    pad.dpad[static_cast<int>(*move)] = false;
    directionUp(pad, *move);
    return;
  }
  if (button == SDL_CONTROLLER_BUTTON_A) letGoOfA(pad);
  if (button == SDL_CONTROLLER_BUTTON_B) input().keys[kKeyEscape].release();
}

// SDL lets go of every button and centres the stick of a pad that goes, before it goes; a held A
// is let go here all the same, should that release never come.
void closePad(int id) {
  Pads& pads = state().pads;
  auto found = pads.open.find(id);
  if (found == pads.open.end()) return;
  letGoOfA(found->second);
  SDL_GameControllerClose(found->second.controller);
  pads.open.erase(found);
}

// One axis of the left stick: pushed out past the threshold it counts as a held direction.
void stickMoved(Pad& pad, int axis, int value) {
  const FocusMove toLow = axis == SDL_CONTROLLER_AXIS_LEFTX ? FocusMove::kLeft : FocusMove::kUp;
  const FocusMove toHigh = axis == SDL_CONTROLLER_AXIS_LEFTX ? FocusMove::kRight : FocusMove::kDown;
  for (FocusMove move : {toLow, toHigh}) {
    const int reach = move == toLow ? -value : value;
    bool& pushed = pad.stick[static_cast<int>(move)];
    if (!pushed && reach > kStickOn) {
      pushed = true;
      directionDown(pad, move);
    } else if (pushed && reach < kStickOff) {
      pushed = false;
      directionUp(pad, move);
    }
  }
}

}  // namespace

void startPads() {
  Pads& pads = state().pads;
  if (pads.tried) return;
  pads.tried = true;
  // Without pads the game plays on as before; SDL reports pads already there as arriving.
  pads.started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (pads.repeatDelay <= 0 || pads.repeatInterval <= 0)
    std::tie(pads.repeatDelay, pads.repeatInterval) = desktopKeyRepeat();
}

bool handlePadEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      openPad(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      closePad(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      if (Pad* pad = padOf(event.cbutton.which)) buttonDown(*pad, event.cbutton.button);
      return true;
    case SDL_CONTROLLERBUTTONUP:
      if (Pad* pad = padOf(event.cbutton.which)) buttonUp(*pad, event.cbutton.button);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* pad = padOf(event.caxis.which);
          pad && (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                  event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY))
        stickMoved(*pad, event.caxis.axis, event.caxis.value);
      return true;
    default:
      return false;
  }
}

void repeatPadDirections() {
  const Pads& pads = state().pads;
  if (pads.repeatInterval <= 0) return;
  const std::int64_t now = microsecondClock();
  const std::int64_t delay = std::int64_t{pads.repeatDelay} * 1000,
                     interval = std::int64_t{pads.repeatInterval} * 1000;
  for (auto& [id, pad] : state().pads.open) {
    if (!pad.repeating || now - pad.heldSince < delay) continue;
    const std::int64_t due = (now - pad.heldSince - delay) / interval + 1;
    // Help takes every key: what falls due while it shows is dropped, not made up afterwards.
    for (; pad.repeatsMade < due; ++pad.repeatsMade)
      if (!helpTakesKeys()) focusKey(pad.repeated, true);
  }
}

std::optional<std::int64_t> nextPadRepeat() {
  const Pads& pads = state().pads;
  if (pads.repeatInterval <= 0) return std::nullopt;
  const std::int64_t delay = std::int64_t{pads.repeatDelay} * 1000,
                     interval = std::int64_t{pads.repeatInterval} * 1000;
  std::optional<std::int64_t> earliest;
  for (const auto& [id, pad] : pads.open) {
    if (!pad.repeating) continue;
    const std::int64_t next = pad.heldSince + delay + pad.repeatsMade * interval;
    if (!earliest || next < *earliest) earliest = next;
  }
  return earliest;
}

void closePads() {
  Pads& pads = state().pads;
  for (auto& [id, pad] : pads.open) SDL_GameControllerClose(pad.controller);
  pads.open.clear();
  if (pads.started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  pads.started = pads.tried = false;
}

}  // namespace platform::detail

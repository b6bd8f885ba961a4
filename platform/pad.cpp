// Game pads: every pad SDL knows as a game controller, opened as it comes and let go as it
// goes. The D-pad and the left stick move the focus as the arrow keys do, A presses as Enter,
// B counts as Escape, Back asks for help; any button closes help that shows.
#include "platform/detail/state.h"
#include "platform/focus.h"
#include "platform/input.h"

namespace platform::detail {

namespace {

// The stick counts as pushed past about half way and as let go below a quarter, so that a
// stick resting near the middle does not flicker.
constexpr int kStickOn = 16384, kStickOff = 8192;

InputState& input() {
  return state().input;
}

void openPad(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  Pads& pads = state().pads;
  if (pads.open.count(id)) {
    SDL_GameControllerClose(pad);  // already open: SDL counts the second opening
    return;
  }
  pads.open[id] = pad;
}

// SDL lets go of every button and centres the stick of a pad that goes, before it goes.
void closePad(int id) {
  Pads& pads = state().pads;
  auto found = pads.open.find(id);
  if (found == pads.open.end()) return;
  SDL_GameControllerClose(found->second);
  pads.open.erase(found);
}

void buttonDown(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      focusKey(FocusMove::kLeft);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      focusKey(FocusMove::kRight);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      focusKey(FocusMove::kUp);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      focusKey(FocusMove::kDown);
      break;
    case SDL_CONTROLLER_BUTTON_A:
      activatorDown(kByPadA);
      break;
    case SDL_CONTROLLER_BUTTON_B:
      input().keys[kKeyEscape].press();
      break;
    case SDL_CONTROLLER_BUTTON_BACK:
      if (state().help.page) askForHelp();
      break;
    default:
      break;
  }
}

void buttonUp(int button) {
  if (button == SDL_CONTROLLER_BUTTON_A) activatorUp(kByPadA);
  if (button == SDL_CONTROLLER_BUTTON_B) input().keys[kKeyEscape].release();
}

// One axis of the left stick: pushed out past the threshold it moves the focus once.
void stickMoved(int axis, int value) {
  const FocusMove toLow = axis == SDL_CONTROLLER_AXIS_LEFTX ? FocusMove::kLeft : FocusMove::kUp;
  const FocusMove toHigh = axis == SDL_CONTROLLER_AXIS_LEFTX ? FocusMove::kRight : FocusMove::kDown;
  bool* out = input().focus.stick;
  for (FocusMove move : {toLow, toHigh}) {
    const int reach = move == toLow ? -value : value;
    bool& pushed = out[static_cast<int>(move)];
    if (!pushed && reach > kStickOn) {
      pushed = true;
      focusKey(move);
    } else if (pushed && reach < kStickOff) {
      pushed = false;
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
      buttonDown(event.cbutton.button);
      return true;
    case SDL_CONTROLLERBUTTONUP:
      buttonUp(event.cbutton.button);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
          event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        stickMoved(event.caxis.axis, event.caxis.value);
      return true;
    default:
      return false;
  }
}

void closePads() {
  Pads& pads = state().pads;
  for (auto& [id, pad] : pads.open) SDL_GameControllerClose(pad);
  pads.open.clear();
  if (pads.started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  pads.started = pads.tried = false;
}

}  // namespace platform::detail

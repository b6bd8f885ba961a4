/*
 * Lets a test stand in for the player, the screen and the speech service around a game's code.
 * restart resets the platform and the session, then sets the seams, the callbacks and switches
 * through which shown frames and the program's end reach the test; sounds and spoken lines come by
 * a listener and a voice. Input goes the other way: mouse, key and window calls push SDL events,
 * and pad calls change virtual joysticks that SDL turns into events. run executes the entry it is
 * given and turns the exceptions thrown by the leaving seam or by stop into a status.
 */
#include "platform/testing/session.h"

#include <png.h>

#include <cstdio>

#include "platform/clock.h"
#include "platform/frame/state.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound/sound_inside.h"
#include "platform/speech/voice.h"

namespace platform::testing {

namespace {

// The session's voice: every line said is kept for the test; lines end at once unless the test
// holds them as being spoken.
class SessionVoice final : public detail::Voice {
 public:
  // The line is kept whether or not lines are held; holding only makes done() answer false until
  // finishSpeech, a hush or the end of the hold.
  void say(std::string_view text, SpeechKind kind) override {
    spoken.push_back({std::string(text), kind});
    if (holdLines) beingSpoken = true;
  }
  // Only the speaking ends: a line cut this way stays in spoken, so a test still finds it through
  // takeSpoken.
  void hush() override { beingSpoken = false; }
  bool done() const override { return !beingSpoken; }

  std::vector<SpokenLine> spoken;
  bool holdLines = false;
  bool beingSpoken = false;
};

// What the session keeps of its own, beside the platform's state; started afresh with it.
struct SessionState {
  Frame shownFrame;            // the frame read back before it was shown
  Frame windowFrame;           // the window read back as the frame was shown
  std::string endMessage;      // what the program said as the last run ended
  SDL_Joystick* pads[2] = {};  // the session's virtual pads, while plugged in
  SessionVoice voice;
};

SessionState& session() {
  // Never destroyed, as the platform's state is not: a run's pictures may go at exit.
  static SessionState* const kept = new SessionState();
  return *kept;
}

// The platform's state and the session's own, back as a program starts.
void resetAll() {
  detail::resetState();
  // Assigns into the kept object instead of making a new one, so its address stays the same: the
  // voice handed to the platform and references such as the one grabFrame returns stay valid,
  // though their contents start over. The pad pointers are forgotten here without being closed.
  session() = SessionState{};
}

Frame& lastFrame() {
  return session().shownFrame;
}

// Reads the frame being drawn into the frame given, reusing its memory.
void readBackInto(Frame& frame) {
  const detail::Display& d = detail::display();
  // Without a renderer the frame becomes empty (no width, no height), so a picture from an earlier
  // read is never taken for a new one.
  if (!d.renderer) {
    frame = Frame{};
    return;
  }
  // Comes before the read, which sees only what has already reached the renderer.
  detail::flushDrawing();
  frame.width = d.width;
  frame.height = d.height;
  // Four bytes a pixel and no padding between rows: 640 by 480 needs 1,228,800 bytes. The cast
  // comes first so that the product is worked out in size_t, not int.
  frame.rgba.resize(static_cast<std::size_t>(d.width) * d.height * 4);
  // Never more than the game's size, whatever the window's.
  const SDL_Rect area{0, 0, d.width, d.height};
  SDL_RenderReadPixels(d.renderer, &area, SDL_PIXELFORMAT_RGBA32, frame.rgba.data(), d.width * 4);
}

// Reads the whole window, in its own pixels, into the frame given.
void readWindowInto(Frame& frame) {
  SDL_Renderer* renderer = detail::display().renderer;
  int width = 0, height = 0;
  if (!renderer || SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
    frame = Frame{};
    return;
  }
  int logicalWidth = 0, logicalHeight = 0;
  // The logical size is kept here and put back after the read. Left at 0 by 0, it would make
  // everything drawn later go unscaled to the window's own pixels.
  SDL_RenderGetLogicalSize(renderer, &logicalWidth, &logicalHeight);
  SDL_RenderSetLogicalSize(renderer, 0, 0);  // the viewport becomes the whole window
  frame.width = width;
  frame.height = height;
  frame.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  // With no area given, SDL reads the current viewport, which is why the logical size had to be
  // switched off first.
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame.rgba.data(), width * 4);
  SDL_RenderSetLogicalSize(renderer, logicalWidth, logicalHeight);
}

Frame readBack() {
  Frame frame;
  readBackInto(frame);
  return frame;
}

// SDL numbers windows from 1, so 0 means no window: events pushed before one is open carry 0.
Uint32 windowId() {
  SDL_Window* window = detail::display().window;
  return window ? SDL_GetWindowID(window) : 0;
}

// The event only joins SDL's queue. SDL's own record of the mouse and keyboard does not change, so
// code that asks SDL for the current state instead of reading events sees nothing of it.
void push(SDL_Event event) {
  event.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&event);
}

void pushButton(Uint32 type, int button) {
  SDL_Event event{};
  event.type = type;
  event.button.windowID = windowId();
  // The test's numbers for right and middle are the other way round from SDL's: 2 becomes SDL's 3
  // (right) and 3 becomes SDL's 2 (middle), while 1 stays 1 (left).
  event.button.button = static_cast<Uint8>(button == 2   ? SDL_BUTTON_RIGHT
                                           : button == 3 ? SDL_BUTTON_MIDDLE
                                                         : button);
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  push(event);
}

void pushKey(Uint32 type, int keyCode, bool repeat, Uint16 modifiers = KMOD_NONE) {
  SDL_Event event{};
  event.type = type;
  event.key.windowID = windowId();
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  // The caller's key code is translated to SDL's key first, and the scancode is then looked up
  // from that key in SDL's current layout, so the two agree as they would for a real key.
  event.key.keysym.sym = detail::sdlKeyOf(keyCode);
  event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
  event.key.keysym.mod = modifiers;
  push(event);
}

void pushWindowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = windowId();
  event.window.event = static_cast<Uint8>(id);
  push(event);
}

}  // namespace

Frame::Pixel Frame::at(int x, int y) const {
  // A point outside the frame gives -1 in each channel, which no real pixel can equal as its
  // channels run from 0 to 255. An empty frame answers so for every point.
  if (x < 0 || y < 0 || x >= width || y >= height) return Pixel{-1, -1, -1, -1};
  // Rows lie one after another from the top: in a frame 640 wide, the pixel at x 3, y 2 starts at
  // byte (2 * 640 + 3) * 4 = 5132.
  const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  return Pixel{p[0], p[1], p[2], p[3]};
}

bool Frame::savePng(const std::string& path) const {
  if (width <= 0 || height <= 0) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // Frames are opaque on screen; keep them so in the file.
  std::vector<std::uint8_t> opaque = rgba;
  // Alpha is the fourth byte of each pixel, so the loop touches bytes 3, 7, 11 and so on. It works
  // on a copy, and the frame keeps the alpha that was read.
  for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  // The row stride of 0 tells libpng that the rows are packed without padding, as the frame reads
  // leave them.
  return png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr) != 0;
}

std::vector<std::string> renderDrivers() {
  std::vector<std::string> names;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0) names.emplace_back(info.name);
  }
  return names;
}

std::string rendererName() {
  SDL_RendererInfo info{};
  SDL_Renderer* renderer = detail::display().renderer;
  return renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "";
}

std::vector<SpokenLine> takeSpoken() {
  std::vector<SpokenLine> said;
  // The swap empties the kept list, so each line is handed out once and the next call gives only
  // what was said since.
  said.swap(session().voice.spoken);
  return said;
}

int takeHushes() {
  // Reading sets the platform's own count back to 0, so each call tells only the hushes since the
  // one before.
  const int hushes = detail::state().speech.hushes;
  detail::state().speech.hushes = 0;
  return hushes;
}

namespace {

// Kept apart from the session state, so resetAll does not clear it: sounds can still be taken
// after a session has ended, until the next restart empties the list.
std::vector<HeardSound>& heardSounds() {
  static std::vector<HeardSound> heard;
  return heard;
}

}  // namespace

std::vector<HeardSound> takeSounds() {
  std::vector<HeardSound> heard;
  heard.swap(heardSounds());
  return heard;
}

WindowShape windowShape() {
  WindowShape shape;
  SDL_Window* window = detail::display().window;
  if (!window) return shape;
  SDL_GetWindowSize(window, &shape.width, &shape.height);
  // SDL's desktop full-screen flag contains this bit too, so both kinds of full screen count.
  shape.fullScreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  return shape;
}

void resizeWindow(int width, int height) {
  if (SDL_Window* window = detail::display().window) SDL_SetWindowSize(window, width, height);
}

WindowShape desktopRoom() {
  SDL_Rect room{};
  if (SDL_GetDisplayUsableBounds(0, &room) != 0) return {};
  return {room.w, room.h, false};
}

void HeadlessSession::holdSpeech(bool hold) {
  // Holding affects lines said from now on; one said before the hold is already done. Letting go
  // also ends the line being held.
  session().voice.holdLines = hold;
  if (!hold) session().voice.beingSpoken = false;
}

void HeadlessSession::finishSpeech() {
  session().voice.beingSpoken = false;
}

HeadlessSession::HeadlessSession(int clockStart) {
  restart(clockStart);
}

void HeadlessSession::restart(int clockStart) {
  unplugPad();
  resetAll();
  // SDL picks its video driver as the subsystem starts, so one already running is shut down before
  // the hint is set and started again after it.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // An offscreen window never has the keyboard focus, without which SDL holds back pad events.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  // The session's seams: frames read back before they are shown, the run (not the process)
  // ended by the program's end, no vertical blank and no pads but the test's, the window's
  // frame left as the offscreen driver makes it, still screens awake unless a test lets them
  // sleep, and speech to the session's voice.
  detail::Seams& h = detail::seams();
  h.beforePresent = [] { readBackInto(lastFrame()); };
  // The exception unwinds out of the program's code to run, which catches it. The process lives
  // on, and the test can read the status and message.
  h.leaving = [](int status, const std::string& message) { throw ProgramEnded{status, message}; };
  h.countFrames = true;
  h.unseenWindowAllowed = true;
  h.syncToDisplay = false;
  h.lookForPads = false;
  h.followWindowFrame = false;
  h.windowPlaceUnknown = false;
  h.stillScreens = detail::Seams::StillScreens::kAwake;
  h.lateWakeMicros = 0;
  // Must follow resetAll, since the platform's reset puts the speech service back in place of any
  // voice.
  detail::useVoice(&session().voice);
  detail::setManualClock(true, clockStart);
  heardSounds().clear();
  detail::setSoundListener([](const detail::SoundCue& cue) {
    // The sound is filed under the frame not yet shown: with 4 frames shown so far, it belongs to
    // frame 5.
    heardSounds().push_back({cue.name, cue.pan, cue.pitch, detail::seams().framesShown + 1});
  });
  // Events still queued from an earlier session or from starting video would otherwise reach the
  // next run as input.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

HeadlessSession::~HeadlessSession() {
  // Both pads go before the reset, which forgets the pointers needed to close and detach them.
  unplugPad(0);
  unplugPad(1);
  resetAll();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void HeadlessSession::setFrameHook(std::function<void(int)> hook) {
  detail::seams().frameHook = std::move(hook);
}

int HeadlessSession::run(const std::function<void()>& entry) {
  std::string& said = session().endMessage;
  // Emptied first, so a run that simply returns, or is stopped, leaves no message of an earlier
  // run behind.
  said.clear();
  try {
    entry();
    return 0;
  } catch (const ProgramEnded& ended) {
    said = ended.message;
    return ended.status;
  } catch (const RunStopped&) {
    // Marks a run the test stopped itself, apart from the 0 of a plain return and the program's
    // own status. Exceptions of other types pass through to the caller.
    return -1000;
  }
}

const std::string& HeadlessSession::endMessage() const {
  return session().endMessage;
}

void HeadlessSession::stop() {
  // Works by exception, so it must be called from code that run is executing; elsewhere nothing
  // here catches it.
  throw RunStopped{};
}
void HeadlessSession::setSleepWhenStill(bool on) {
  detail::seams().stillScreens =
      on ? detail::Seams::StillScreens::kSleepFrameByFrame : detail::Seams::StillScreens::kAwake;
  // Cleared either way, so a late wake set by setSleepInTheWait does not carry over.
  detail::seams().lateWakeMicros = 0;
}

void HeadlessSession::setSleepInTheWait(int lateWakeMicros) {
  detail::seams().stillScreens = detail::Seams::StillScreens::kSleep;
  detail::seams().lateWakeMicros = lateWakeMicros;
}

int HeadlessSession::framesSlept() const {
  return detail::seams().framesSlept;
}

int HeadlessSession::framesShown() const {
  return detail::seams().framesShown;
}
int HeadlessSession::framesDrawn() const {
  return detail::seams().framesDrawn;
}
void HeadlessSession::setDrawEveryFrame(bool on) {
  detail::seams().drawEveryFrame = on;
}

void HeadlessSession::advanceClock(int milliseconds) {
  detail::advanceManualClock(milliseconds);
}
int HeadlessSession::clockNow() const {
  // Whole milliseconds, rounded down (5,250,999 microseconds read 5250) and kept to 32 bits: past
  // 2,147,483,647 the reading turns negative, then counts up again.
  return static_cast<int>(static_cast<std::uint32_t>(detail::microsecondClock() / 1000));
}
void HeadlessSession::setClock(int reading) {
  detail::setManualClock(true, reading);
}

void HeadlessSession::moveMouse(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = windowId();
  event.motion.x = x;
  event.motion.y = y;
  push(event);
}

void HeadlessSession::pressMouse(int button) {
  pushButton(SDL_MOUSEBUTTONDOWN, button);
}
void HeadlessSession::releaseMouse(int button) {
  pushButton(SDL_MOUSEBUTTONUP, button);
}
void HeadlessSession::clickMouse(int x, int y, int button) {
  // The button events carry no position of their own (it stays 0, 0), so the pointer has to be
  // moved first.
  moveMouse(x, y);
  pressMouse(button);
  releaseMouse(button);
}
void HeadlessSession::pressKey(int keyCode, bool repeat) {
  pushKey(SDL_KEYDOWN, keyCode, repeat);
}
void HeadlessSession::releaseKey(int keyCode) {
  pushKey(SDL_KEYUP, keyCode, false);
}
void HeadlessSession::tapKey(int keyCode) {
  pressKey(keyCode);
  releaseKey(keyCode);
}
void HeadlessSession::tapCtrlKey(int keyCode) {
  // Ctrl shows only as the modifier on the key's two events; no press or release of the Ctrl key
  // itself is sent.
  pushKey(SDL_KEYDOWN, keyCode, false, KMOD_LCTRL);
  pushKey(SDL_KEYUP, keyCode, false, KMOD_LCTRL);
}
void HeadlessSession::requestClose() {
  pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
}
void HeadlessSession::loseFocus() {
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
}
void HeadlessSession::gainFocus() {
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
}
void HeadlessSession::exposeWindow() {
  pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
}
void HeadlessSession::loseRenderTargets(bool device) {
  SDL_Event event{};
  // Only the news of the loss is sent. The renderer keeps its textures, so what is tested is how
  // the platform answers the event.
  event.type = device ? SDL_RENDER_DEVICE_RESET : SDL_RENDER_TARGETS_RESET;
  push(event);
}

namespace {

// Buttons count from 0 and the right of the directional pad is the last one offered: 14 + 1 = 15
// buttons.
constexpr int kPadButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
constexpr int kPadAxes = SDL_CONTROLLER_AXIS_MAX;

// Sets a button or axis of a virtual pad and lets SDL turn it into events at once.
template <typename Set>
void changePad(int which, Set set) {
  if (which < 0 || which > 1) return;
  SDL_Joystick* pad = session().pads[which];
  if (!pad) return;
  set(pad);
  // SDL compares values only at an update. Without one after each change, a press and release in a
  // row would leave the button as it was and give no event.
  SDL_JoystickUpdate();
}

}  // namespace

bool HeadlessSession::plugInPad(int which) {
  if (which < 0 || which > 1) return false;
  SDL_Joystick*& pad = session().pads[which];
  // Plugging in a pad that is already there succeeds and changes nothing.
  if (pad) return true;
  detail::startPads();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = kPadAxes;
  desc.nbuttons = kPadButtons;
  // Every button and axis present, so virtual button n is SDL's game-controller button n.
  desc.button_mask = (1u << kPadButtons) - 1;
  // One bit for each axis: with SDL's 6 axes, the mask is 63.
  desc.axis_mask = (1u << kPadAxes) - 1;
  desc.name = "test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return false;
  pad = SDL_JoystickOpen(index);
  // A real pad is known before its first press: the platform takes it in now.
  pumpMessages();
  return pad != nullptr;
}

void HeadlessSession::pressPadButton(PadButton button, int which) {
  changePad(which, [button](SDL_Joystick* pad) {
    SDL_JoystickSetVirtualButton(pad, static_cast<int>(button), SDL_PRESSED);
  });
}
void HeadlessSession::releasePadButton(PadButton button, int which) {
  changePad(which, [button](SDL_Joystick* pad) {
    SDL_JoystickSetVirtualButton(pad, static_cast<int>(button), SDL_RELEASED);
  });
}
void HeadlessSession::pressPadButtonOnDevice(PadButton button) {
  // No update follows, unlike in pressPadButton: the press waits on the device until something
  // next updates SDL's joysticks, such as its event pump.
  if (SDL_Joystick* pad = session().pads[0])
    SDL_JoystickSetVirtualButton(pad, static_cast<int>(button), SDL_PRESSED);
}
std::uint64_t HeadlessSession::messageReads() const {
  return detail::state().input.messageReads;
}
void HeadlessSession::tapPadButton(PadButton button, int which) {
  pressPadButton(button, which);
  releasePadButton(button, which);
}
void HeadlessSession::pushPadStick(int x, int y, int which) {
  changePad(which, [x, y](SDL_Joystick* pad) {
    // Each axis holds 16 bits, so values run from -32768 to 32767; 32768 would wrap round to
    // -32768. Both are set before the one update, so the stick moves in a single step.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
  });
}
void HeadlessSession::unplugPad(int which) {
  if (which < 0 || which > 1) return;
  SDL_Joystick*& pad = session().pads[which];
  if (!pad) return;
  // Taken before the close, after which the pointer may not be used. Detaching needs a device
  // index, and those shift as devices come and go, so the loop below finds the present index by
  // this lasting id.
  const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
  SDL_JoystickClose(pad);
  pad = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  SDL_JoystickUpdate();
}
void HeadlessSession::setKeyRepeat(int delay, int interval) {
  detail::state().pads.repeatDelay = delay;
  detail::state().pads.repeatInterval = interval;
}

void HeadlessSession::loseDisplay() {
  detail::leaveOnDisplayLost();
}

const Frame& HeadlessSession::grabFrame() const {
  // The reference is to the one kept frame, which the next shown frame overwrites and a restart
  // empties; copy it to compare two frames.
  return lastFrame();
}
const std::vector<DrawCall>& HeadlessSession::drawnCalls() const {
  return detail::frameRecord().shown;
}
Frame HeadlessSession::readCurrentFrame() const {
  return readBack();
}
void HeadlessSession::setWindowSize(int width, int height) {
  SDL_Window* window = detail::display().window;
  if (!window) return;
  SDL_SetWindowSize(window, width, height);
  // Reading the window back starts only here, so grabWindow gives an empty frame until a size has
  // been set with a window open and a frame shown after it.
  detail::seams().windowShown = [] { readWindowInto(session().windowFrame); };
}
void HeadlessSession::hideWindowPlace() {
  detail::seams().windowPlaceUnknown = true;
}
const Frame& HeadlessSession::grabWindow() const {
  return session().windowFrame;
}
void HeadlessSession::setBatching(bool on) {
  detail::canvasDriver().setBatching(on);
}
std::uint64_t HeadlessSession::renderCalls() const {
  return detail::canvasDriver().renderCalls();
}

}  // namespace platform::testing

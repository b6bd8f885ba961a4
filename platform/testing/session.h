#pragma once
// The headless session: the real platform with the window made by SDL's offscreen driver, the
// manual clock, and endProgram throwing ProgramEnded instead of ending the process. Tests and
// benchmarks run the games' real start-up and frames through it.

// clang-format off
#include "platform/testing/only_tests.h"  // first: outside tests and tools, nothing below is read
// clang-format on

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/speech.h"
#include "platform/testing/draw_call.h"

namespace platform::testing {

// Where the manual clock starts unless a test says otherwise: three days after the machine
// started, far from 0 and from the counter's wrap.
constexpr int kDefaultClockStart = 259'200'000;

// Thrown by endProgram inside a session.
struct ProgramEnded {
  int status = 0;
  std::string message;  // what the program said on standard error as it ended
};
// Thrown by HeadlessSession::stop() to leave a run from the frame hook.
struct RunStopped {};

// One shown frame, RGBA, rows top to bottom.
struct Frame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  struct Pixel {
    int r, g, b, a;
  };
  Pixel at(int x, int y) const;
  bool savePng(const std::string& path) const;
};

// The renderers SDL offers in this build, by name (SDL_RENDER_DRIVER takes these).
std::vector<std::string> renderDrivers();
// The name of the renderer the open window draws with; empty without one.
std::string rendererName();

// The open window as the window system has it: its size in screen pixels (not the game's) and
// whether it fills the screen; all zero without a window.
struct WindowShape {
  int width = 0, height = 0;
  bool fullScreen = false;
};
WindowShape windowShape();
// Gives the open window a new size, as the player does by dragging its edge.
void resizeWindow(int width, int height);
// The room the desktop has for windows (its main screen less panels).
WindowShape desktopRoom();

// A line the program would have said (a headless session never talks to a speech service).
struct SpokenLine {
  std::string text;
  platform::SpeechKind kind;
  bool operator==(const SpokenLine&) const = default;
};
// The lines said since the previous call, oldest first. A session starts with speech off.
std::vector<SpokenLine> takeSpoken();
// How often speech was stopped (help closing) since the previous call.
int takeHushes();

// A sound the program played: its file's name without ".wav", where across the window (-1 full
// left, 0 the middle, 1 full right), its pitch, and the frame it came with (the one being drawn
// as it was played, 1 for the first).
struct HeardSound {
  std::string name;
  double pan = 0;
  double pitch = 1;
  int frame = 0;
};
// The sounds played since the previous call, oldest first. A session starts with sound on, and
// never opens an audio device.
std::vector<HeardSound> takeSounds();

class HeadlessSession {
 public:
  explicit HeadlessSession(int clockStart = kDefaultClockStart);
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  // Starts afresh, as a new session would: for comparing two runs in one test.
  void restart(int clockStart = kDefaultClockStart);

  // Called at every flipFrame with the number of the frame just shown (1 for the first).
  void setFrameHook(std::function<void(int frame)> hook);
  // Runs a game's entry routine until it ends the program (its status is returned) or the hook
  // calls stop() (-1000 is returned).
  int run(const std::function<void()>& entry);
  // What the program said on standard error as the last run ended: the message of a failure
  // that ended it, empty after an ordinary end.
  const std::string& endMessage() const;
  [[noreturn]] void stop();
  int framesShown() const;
  // Frames rendered and presented; a frame that draws exactly what is on screen is not.
  int framesDrawn() const;
  // Draws every frame, unchanged or not, for measuring what drawing a frame costs.
  void setDrawEveryFrame(bool on);
  // Lets still screens sleep, as they do in a real window (off unless asked). The session
  // sleeps frame by frame: each slept frame moves the clock as the game's own pace would and
  // counts in framesShown and the frame hook; input pushed by the hook wakes the game.
  void setSleepWhenStill(bool on);
  // Lets still screens sleep as a player's run does, in the window system's wait, that wait
  // played on the session's clock: from one slept frame's start to the next, each counted in
  // framesShown and shown to the frame hook, until input pushed by the hook comes or the wait's
  // time is over. A wait that ends on its time ends `lateWakeMicros` late, as on a loaded machine.
  void setSleepInTheWait(int lateWakeMicros = 0);
  // Frames slept through so far.
  int framesSlept() const;

  // The session's voice. By default every line is spoken to its end as it is said; held, each
  // line said is being spoken (speechDone() is false) until finishSpeech() ends them all.
  void holdSpeech(bool hold);
  void finishSpeech();

  // The manual clock: it moves only when the program waits or when a test advances it. clockNow
  // reads it as the system's millisecond counter; the game's clock runs behind it by the time
  // help held it.
  void advanceClock(int milliseconds);
  int clockNow() const;
  // Sets the millisecond counter to `reading`, before a run starts.
  void setClock(int reading);

  // Real SDL events put on the queue; the game sees them at its next input query.
  void moveMouse(int x, int y);
  void pressMouse(int button = 1);
  void releaseMouse(int button = 1);
  void clickMouse(int x, int y, int button = 1);  // move, press and release
  void pressKey(int keyCode, bool repeat = false);
  void releaseKey(int keyCode);
  void tapKey(int keyCode);  // press and release
  // Press and release with Ctrl held (as Ctrl+S).
  void tapCtrlKey(int keyCode);
  void requestClose();
  void loseFocus();
  void gainFocus();
  // The window shows again what was covered: the picture there may be gone.
  void exposeWindow();
  // The renderer says what its drawing targets held is gone (with `device`, every texture it
  // made), as a graphics driver may after a mode change or a reset.
  void loseRenderTargets(bool device);
  // The connection to the display breaks, as when its server stops; called inside a run, it
  // ends the run the way the program would end.
  [[noreturn]] void loseDisplay();

  // Game pads (two at most, numbered 0 and 1), made by SDL as virtual joysticks that it knows
  // as game controllers: plugged in (the platform takes each in at once, as it would a real one
  // before its first press), their buttons pressed and released, their left sticks pushed
  // (-32768 to 32767 each way), and unplugged. The game sees each change at its next input query.
  enum class PadButton {
    kA,
    kB,
    kX,
    kY,
    kBack,
    kGuide,
    kStart,
    kLeftStick,
    kRightStick,
    kLeftShoulder,
    kRightShoulder,
    kDpadUp,
    kDpadDown,
    kDpadLeft,
    kDpadRight,
  };
  bool plugInPad(int pad = 0);
  void pressPadButton(PadButton button, int pad = 0);
  void releasePadButton(PadButton button, int pad = 0);
  void tapPadButton(PadButton button, int pad = 0);
  void pushPadStick(int x, int y, int pad = 0);
  void unplugPad(int pad = 0);
  // The desktop's key-repeat delay and interval in milliseconds, which held pad directions follow.
  void setKeyRepeat(int delay, int interval);
  // The pad's button changes as a device's does: SDL makes an event of it only as the platform
  // next reads the window system's messages, as with a real mouse or keyboard.
  void pressPadButtonOnDevice(PadButton button);
  // Times the platform has read the window system's messages.
  std::uint64_t messageReads() const;

  // The picture on screen after the last flip (read back before it was presented; a frame left
  // unchanged keeps the picture of the one before).
  const Frame& grabFrame() const;
  // The drawing calls of the last frame shown, in order, each with its drawing state.
  const std::vector<DrawCall>& drawnCalls() const;
  // Reads the frame being drawn now, before it is shown.
  Frame readCurrentFrame() const;

  // Gives the open window another size, as a player dragging its edge would (in window pixels;
  // pointer events pushed from then on are in window pixels too, mapped to the game's as on a
  // real screen). The offscreen driver cannot draw beyond the size the window opened at, so
  // only smaller sizes show true pictures. From then on each shown frame is also read back as
  // the window shows it.
  void setWindowSize(int width, int height);
  // From now on the window system tells no window's place, as Wayland does: the window reads
  // as lying at the desktop's corner wherever it is.
  void hideWindowPlace();
  // The whole window as the last drawn frame left it, bars and all, in window pixels; empty
  // before setWindowSize.
  const Frame& grabWindow() const;
  // Switches drawing batches off (one renderer call per drawing), for measurements.
  void setBatching(bool on);
  // Renderer calls made so far (for measurements).
  std::uint64_t renderCalls() const;
};

}  // namespace platform::testing

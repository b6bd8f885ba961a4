#pragma once
// Everything the platform keeps between calls, in one list with what each part means, and the
// one reset that puts it all back as a program starts. The routines shared inside the platform
// are declared below the list.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/draw/draw_call.h"
#include "platform/draw/font_state.h"
#include "platform/draw/frame_record.h"
#include "platform/files/window_state.h"
#include "platform/focus.h"
#include "platform/help.h"
#include "platform/help/help_state.h"
#include "platform/image.h"
#include "platform/images/image_state.h"
#include "platform/input/input_state.h"
#include "platform/numbers/random_state.h"
#include "platform/render/atlas.h"
#include "platform/render/canvas_driver.h"
#include "platform/render/frame_scaler.h"
#include "platform/render/renderer_stamp.h"
#include "platform/speech/speech_state.h"
#include "platform/time/clock_state.h"

namespace platform::detail {

// The open window and its renderer.
struct Display {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // Counts renderers: it moves on whenever one goes away, so textures made for an older one are
  // known to be gone (see RendererStamp). Never goes back, not even at a reset.
  unsigned generation = 1;
  int width = 0, height = 0;  // the game's own pixels, whatever the window's size
  int refreshRate = 60;
  int vsync = -1;             // as last set on the renderer; -1 unknown
  std::int64_t paceBase = 0;  // microseconds, on the unbroken clock
  int paceFrame = 0;
  bool paceStarted = false;
  // The picture on screen may be gone (a new window, exposed, resized, another screen): the
  // next frame is drawn even when it is unchanged.
  bool redraw = true;
  // The size of the window's drawing area at the last frame shown: a window the window system
  // gave another size without an event saying so (a compositor's configure) is drawn anew.
  int shownWidth = 0, shownHeight = 0;
  std::int64_t lastBlank = 0;  // microseconds, when a synchronised flip last returned
  bool lost = false;           // the connection to the display broke: nothing more goes to it
};

// How a run differs from a player's, set by whoever runs the program another way (the test
// session, a benchmark). A program left to itself keeps every default.
struct Seams {
  // Called at every flipFrame, and at each frame a still screen sleeps through frame by frame,
  // with the number of frames shown so far.
  std::function<void(int)> frameHook;
  std::function<void()> beforePresent;  // the frame is drawn and about to be shown
  std::function<void()> windowShown;    // the frame is scaled into the window, help drawn on it
  // The program is ending with this status and message, before anything closes: a hook that
  // throws ends the run instead of the process.
  std::function<void(int status, const std::string& message)> leaving;
  bool unseenWindowAllowed = false;  // a window may open where nobody sees it (offscreen)
  bool syncToDisplay = true;         // the vertical blank is set on the renderer and waited for
  bool lookForPads = true;           // game pads are looked for once the first frame is shown
  bool followWindowFrame = true;     // the window's frame is followed and kept on its desktop
  // Whether the window system tells no window's place; unset, the window system answers.
  std::optional<bool> windowPlaceUnknown;
  // How a still screen sleeps: in the window system until something comes, frame by frame (the
  // clock moving as the game's pace would move it, each slept frame shown to the frame hook), or
  // not at all.
  enum class StillScreens { kSleep, kSleepFrameByFrame, kAwake };
  StillScreens stillScreens = StillScreens::kSleep;
  bool drawEveryFrame = false;  // for measuring what drawing a frame costs
  int framesShown = 0;          // slept frames counted as if they ran
  int framesDrawn = 0;
  int framesSlept = 0;  // in all
};

// The running program.
struct ProgramPlace {
  std::string directory;  // of its own file, links resolved; empty before runProgram
  std::string name;       // its file name; the default window title
  std::string title;      // for the window opened next, when the game gives one
  std::string appId;      // the desktop entry's id, when the game gives one (see identity.h)
  const std::uint8_t* icon = nullptr;  // a PNG picture built into the program
  std::size_t iconSize = 0;
};

// A size and place the window had while neither maximised nor full screen.
struct NormalPlace {
  int width = 0, height = 0;
  int x = 0, y = 0;
  bool frameCorner = false;  // x, y are the frame's corner (as kept), not the drawing area's
  std::uint64_t at = 0;      // SDL_GetTicks64 when the window took it
};

// The window's sizes and places while neither maximised nor full screen, the latest last (what
// comes back when it is restored, and what is kept between runs): a window being maximised may
// report sizes on the way before it says it is maximised, which then are dropped. And its state
// before full screen.
struct WindowKeeping {
  std::vector<NormalPlace> places;
  bool hasPosition = false;  // the window system tells where the window is
  bool maximisedBeforeFullScreen = false;
  // The frame's left and top edges as last seen around the window neither maximised nor full
  // screen: a maximised or full-screen window has other edges, or none.
  int frameLeft = 0, frameTop = 0;
  bool fitted = false;  // the window was made to lie on its desktop, frame and all
};

// Sleeping when still (see rest.h): what the frame being drawn asked, and what the last sleep
// did. `lastSync` and `frameTimer` tell how the game paces its frames, so that a screen sleeping
// frame by frame counts slept frames exactly as the game would have run them.
struct RestState {
  bool asked = false;              // the frame being drawn may be the last until something comes
  bool hasDue = false;             // and a time wakes it too
  int due = 0;                     // on the game's millisecond clock
  void (*sleptFrame)() = nullptr;  // the game's own work of a slept frame
  int framesSlept = 0;
  int lastSync = -1;             // of the last flipFrame
  TTimer* frameTimer = nullptr;  // the timer the game last waited on
  unsigned handled = 0;          // input events handled since the last frame was shown
};

// What happens on a stop signal; the signal itself is noted apart, by the handler.
struct StopWork {
  void (*work)() = nullptr;  // the game's last work before the end
  bool running = false;      // the work may poll input itself, which must not start it again
  bool done = false;         // it runs once, whatever ends the program (a logout ends two ways)
  int signal = 0;            // the stop signal being acted on
};

struct PlatformState {
  Display display;
  Seams seams;
  ClockState clock;
  InputState input;
  Pads pads;
  HelpState help;
  TCanvas canvas;        // the drawing state the select operations change
  TCanvasDriver driver;  // drawings on their way to the renderer
  TFrameScaler scaler;   // how the frame reaches a window of another size
  TextureAtlas atlas;    // texture pages shared by every picture
  FontGlyphs font;
  FrameRecord record;  // what the frame being drawn and the frame on screen drew
  ImageSettings images;
  RandomGenerator random;
  ProgramPlace program;
  WindowKeeping windowKeeping;
  StopWork stop;
  SpeechState speech;
  RestState rest;
};

// The state. It lives until the process ends, past every static object of the games, whose
// pictures may still go at exit.
PlatformState& state();
// Everything back as a program starts: the window closes (its textures go with its renderer),
// and the renderer count moves on.
void resetState();

inline Display& display() {
  return state().display;
}
inline Seams& seams() {
  return state().seams;
}

void closeDisplay();
// F11: the window fills the screen, or goes back to the size and state it had (maximised stays
// maximised).
void toggleFullScreen();

// The window just opened (see windowOpening): its icon, and its size and place followed from
// now on.
void windowOpened(const WindowOpening& opening);
// Once a frame: notes the frame the window system gives the window, and the first time it is
// known, moves a window that does not lie wholly on its desktop onto it.
void followWindowFrame();
// Keeps the window's size and state for the next run, quietly when it cannot, and stops
// following it (before it closes).
void keepWindowPlacement();
// The window's size and state as they would be kept now.
WindowPlacement placementNow();
// Shows the game's icon on the window.
void showIcon(SDL_Window* window);

// Acts on a stop signal caught since the last call: the game's stop work, then the end.
void actOnStopSignal();

// The one way a program ends: says `message` (when there is one) on standard error and ends
// with `status`, the window closed; a `leaving` seam that throws ends the run instead.
[[noreturn]] void leaveProgram(int status, const std::string& message = {});
// The end on a stop signal: as if the signal itself had ended the program.
[[noreturn]] void endProgramOnSignal(int signal);
// The game's stop work, unless it has run or is running.
void runStopWork();
// The stop signal being acted on, or else the one caught (no longer waiting then); 0 for none.
int takeStopSignal();

// Lets a broken connection to the display end the program through leaveOnDisplayLost (for the
// window systems where that can be told apart from a close request).
void watchDisplayConnection();
// On a quit event: when the connection to the display turns out broken (on Wayland, where SDL
// reports it as a quit), the end as below; otherwise nothing.
void leaveIfDisplayLost();
// The end when the display is gone: the stop work, one line on standard error, status 1.
[[noreturn]] void leaveOnDisplayLost();

// Sends the drawings waiting to the renderer (before its textures change).
void flushDrawing();

// Software pacing of flipFrame(-1): waits until the next frame of the run is due.
void paceFrame();
// When the frame `ahead` frames after the one the pace last let go would be let go, in
// microseconds on the unbroken clock; and the pace moved on by frames that passed unshown, as if
// each had been let go on time.
std::int64_t paceFrameDue(int ahead);
void passPaceFrames(int frames);
// After a frame is shown: sleeps when the frame asked for it, showed the same picture as the one
// before it (`repeated`: the drawing state carried into the next frame has settled too) and
// nothing waits to be handled.
void restIfAsked(int sync, bool repeated);
// Whether a stop signal was caught and not yet acted on.
bool stopSignalWaiting();
// Wakes a sleeping frame loop from any thread or a signal handler.
void wakeFrameLoop();

}  // namespace platform::detail

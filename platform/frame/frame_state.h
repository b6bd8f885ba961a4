#pragma once
// The frame room's state and what it offers the other rooms: the open window and its renderer,
// the seams a run other than a player's sets, sleeping when still, and the frame's pace.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/clock.h"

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
  // With the manual clock, the window system's wait of a sleeping screen is played on that clock
  // (see rest.cpp); a wait that ends on its time ends this many microseconds late, as on a
  // loaded machine.
  int lateWakeMicros = 0;
  bool drawEveryFrame = false;  // for measuring what drawing a frame costs
  // Shown frames are counted (a player's run counts none: its count would overflow in the end).
  bool countFrames = false;
  int framesShown = 0;  // slept frames counted as if they ran
  int framesDrawn = 0;
  int framesSlept = 0;  // in all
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

void closeDisplay();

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
// Wakes a sleeping frame loop from any thread or a signal handler.
void wakeFrameLoop();

}  // namespace platform::detail

#pragma once
// The session room's state and what it offers the other rooms: the running program, the window's
// size and place kept between runs, stop signals, the display's loss and the one way a program
// ends.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files/window_state.h"

namespace platform::detail {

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

// What happens on a stop signal; the signal itself is noted apart, by the handler.
struct StopWork {
  void (*work)() = nullptr;  // the game's last work before the end
  bool running = false;      // the work may poll input itself, which must not start it again
  bool done = false;         // it runs once, whatever ends the program (a logout ends two ways)
  int signal = 0;            // the stop signal being acted on
};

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
// The game's stop work, unless it has run or is running. Only one thread leaves: held by the
// thread that runs the stop work or ends on a lost display, so that another thread which meets
// the broken display meanwhile waits for the work to finish instead of ending the program under
// it (the program ends under that thread once the first one is done).
std::recursive_mutex& leavingLock();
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

// Whether a stop signal was caught and not yet acted on.
bool stopSignalWaiting();

}  // namespace platform::detail

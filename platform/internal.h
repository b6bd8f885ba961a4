#pragma once
// State shared inside the platform layer; never included by the games.
#include <SDL.h>

#include <cstdint>
#include <functional>

namespace platform::detail {

// The open window and its renderer. The generation changes whenever a renderer goes away, so
// textures made for an older renderer are known to be gone.
struct Display {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  unsigned generation = 1;
  int width = 0, height = 0;
  int refreshRate = 60;
  int vsync = -1;             // as last set on the renderer; -1 unknown
  std::int64_t paceBase = 0;  // microseconds, on the unbroken clock
  int paceFrame = 0;
  bool paceStarted = false;
  // The picture on screen may be gone (a new window, exposed, resized, another screen): the
  // next frame is drawn even when it is unchanged.
  bool redraw = true;
  std::int64_t lastBlank = 0;  // microseconds, when a synchronised flip last returned
};
Display& display();
void closeDisplay();
// F11: the window fills the screen, or goes back to the size it had.
void toggleFullScreen();

// The headless session's switches (see testing/session.h).
struct Headless {
  bool active = false;
  int framesShown = 0;
  int framesDrawn = 0;
  bool drawEveryFrame = false;  // for measuring what drawing a frame costs
  std::function<void(int)> frameHook;
  std::function<void()> beforePresent;  // reads the frame back
};
Headless& headless();

// The clock: real, or manual for tests and benchmarks, which starts where the millisecond
// counter reads `start`.
bool manualClock();
void setManualClock(bool on, int start = 0);
void advanceManualClock(int milliseconds);
// The same clock in microseconds as an unbroken 64-bit count (it does not wrap), for timers and
// for pacing frames without rounding drift.
std::int64_t microsecondClock();
void sleepUntilMicros(std::int64_t due);

// Input state is forgotten between sessions.
void resetInput();
// Virtual-key code of an SDL key, 0 when the key has none; and back.
int virtualKeyOf(SDL_Keycode key);
SDL_Keycode sdlKeyOf(int virtualKey);

// Acts on a stop signal caught since the last call: the game's stop work, then the end.
void actOnStopSignal();
[[noreturn]] void endProgramOnSignal(int signal);

void resetRandom();
void resetImageSettings();
void flushDrawing();

}  // namespace platform::detail

#pragma once
// State shared inside the platform layer; never included by the games.
#include <SDL.h>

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
  int vsync = -1;          // as last set on the renderer; -1 unknown
  long long paceBase = 0;  // microseconds
  int paceFrame = 0;
  bool paceStarted = false;
};
Display& display();
void closeDisplay();

// The headless session's switches (see testing/session.h).
struct Headless {
  bool active = false;
  int framesShown = 0;
  std::function<void(int)> frameHook;
  std::function<void()> beforePresent;  // reads the frame back
};
Headless& headless();

// The clock: real, or manual for tests and benchmarks.
bool manualClock();
void setManualClock(bool on, int now = 0);
void advanceManualClock(int milliseconds);
// The same clock in microseconds, for pacing frames without rounding drift.
long long microsecondClock();
void sleepUntilMicros(long long due);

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

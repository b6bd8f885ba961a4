#include "platform/rest.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>

#include "platform/clock.h"
#include "platform/frame/state.h"

namespace platform {

namespace {

// The longest single wait: a pad plugged in meanwhile is found within this time, since SDL
// looks for new pads only while it is awake.
constexpr int kLongestWaitMillis = 1000;
// While pads are open SDL reads them only when asked: the wait becomes frames of the usual pace.
constexpr int kPadPollMillis = 16;

detail::RestState& rest() {
  return detail::state().rest;
}

// The frame loop is woken by an event of its own, pushed by a thread that waits on a pipe, since
// a signal handler may only write to a file.
int wakePipe[2] = {-1, -1};
Uint32 wakeEventType = 0;

void startWaker() {
  if (wakePipe[0] >= 0) return;
  wakeEventType = SDL_RegisterEvents(1);
  if (wakeEventType == static_cast<Uint32>(-1) || pipe2(wakePipe, O_CLOEXEC) != 0) return;
  fcntl(wakePipe[1], F_SETFL, O_NONBLOCK);
  std::thread([] {
    char byte = 0;
    for (;;) {
      const ssize_t got = read(wakePipe[0], &byte, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return;
      SDL_Event event{};
      event.type = wakeEventType;
      SDL_PushEvent(&event);
    }
  }).detach();
}

bool eventWaiting() {
  return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

bool dueReached() {
  const detail::RestState& r = rest();
  return r.hasDue && millisecondsBetween(millisecondClock(), r.due) <= 0;
}

bool padsOpen() {
  return !detail::state().pads.open.empty();
}

// Whether anything waits that the game has not acted on yet: input handled during the frame just
// shown (the game may have read it after deciding it was still), focus moves it has not taken,
// help asked for, a window to draw again.
bool somethingWaits() {
  const detail::PlatformState& s = detail::state();
  return s.rest.handled != 0 || !s.input.focus.moves.empty() || s.help.wanted || s.display.redraw ||
         s.display.lost || detail::stopSignalWaiting() || eventWaiting();
}

// One frame the game would have run, as its own pace runs it: the software pace, the timer it
// waits on, or the refresh rate.
void passOneFrame() {
  detail::RestState& r = rest();
  if (r.lastSync < 0) {
    detail::paceFrame();
  } else if (r.frameTimer) {
    r.frameTimer->Wait();
  } else {
    const int rate = std::max(detail::display().refreshRate, 1);
    detail::sleepUntilMicros(detail::microsecondClock() + 1000000 / rate);
  }
}

// The headless session sleeps frame by frame: the clock moves as the game's frames would move it
// and the test's frame hook is called at each, so a test scripts input by frame number and by
// clock alike, with or without sleeping.
void sleepHeadless() {
  detail::Headless& h = detail::headless();
  detail::RestState& r = rest();
  while (!dueReached()) {
    if (r.sleptFrame) r.sleptFrame();
    passOneFrame();
    ++r.framesSlept;
    ++h.framesSlept;
    ++h.framesShown;
    if (h.frameHook) h.frameHook(h.framesShown);
    SDL_PumpEvents();
    if (eventWaiting() || detail::display().redraw) break;
  }
}

void sleepInWindowSystem() {
  startWaker();
  detail::RestState& r = rest();
  const std::int64_t start = detail::microsecondClock();
  while (!dueReached() && !detail::stopSignalWaiting() && !detail::display().lost) {
    int wait = kLongestWaitMillis;
    if (r.hasDue) wait = std::min(wait, millisecondsBetween(millisecondClock(), r.due));
    if (padsOpen()) {
      SDL_Delay(static_cast<Uint32>(std::min(wait, kPadPollMillis)));
      SDL_PumpEvents();
      if (eventWaiting()) break;
    } else if (SDL_WaitEventTimeout(nullptr, wait) == 1) {
      break;
    }
  }
  const int rate = std::max(detail::display().refreshRate, 1);
  r.framesSlept = static_cast<int>((detail::microsecondClock() - start) * rate / 1000000);
  if (r.sleptFrame) {
    for (int i = 0; i < r.framesSlept; ++i) r.sleptFrame();
  }
}

}  // namespace

void restUntil(int dueMillis, void (*sleptFrame)()) {
  rest().asked = true;
  rest().hasDue = true;
  rest().due = dueMillis;
  rest().sleptFrame = sleptFrame;
}

void restUntilInput(void (*sleptFrame)()) {
  rest().asked = true;
  rest().hasDue = false;
  rest().sleptFrame = sleptFrame;
}

int framesSlept() {
  return rest().framesSlept;
}

namespace detail {

void restIfAsked(int sync, bool repeated) {
  RestState& r = rest();
  const bool asked = r.asked;
  r.asked = false;
  r.framesSlept = 0;
  r.lastSync = sync;
  const bool headlessSession = headless().active;
  // For measuring what sleeping changes: CARDGAMES_NEVER_SLEEP keeps still screens awake.
  static const bool neverSleep = std::getenv("CARDGAMES_NEVER_SLEEP") != nullptr;
  if (!asked || !repeated || (headlessSession && !headless().sleepWhenStill) ||
      (!headlessSession && neverSleep) || somethingWaits() || dueReached()) {
    r.handled = 0;
    return;
  }
  if (headlessSession) {
    sleepHeadless();
  } else {
    sleepInWindowSystem();
  }
  r.handled = 0;
  // What came meanwhile is read by the next query. The pace needs nothing: a frame late after a
  // sleep starts a new run of its own.
  inputMayBeBehind();
}

void wakeFrameLoop() {
  if (wakePipe[1] < 0) return;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
}

}  // namespace detail

}  // namespace platform

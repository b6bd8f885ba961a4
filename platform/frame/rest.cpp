#include "platform/rest.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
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

// A held pad direction walks on as time passes: its next step is a due time of its own.
bool padStepReached() {
  const std::optional<std::int64_t> next = detail::nextPadRepeat();
  return next && *next <= detail::microsecondClock();
}

bool wakeTimeReached() {
  return dueReached() || padStepReached();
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

// Sleeping frame by frame: the clock moves as the game's frames would move it and the frame hook
// is called at each, so a test scripts input by frame number and by clock alike, with or without
// sleeping.
void sleepFrameByFrame() {
  detail::Seams& h = detail::seams();
  detail::RestState& r = rest();
  while (!wakeTimeReached()) {
    if (r.sleptFrame) r.sleptFrame();
    passOneFrame();
    ++r.framesSlept;
    ++h.framesSlept;
    if (h.countFrames) ++h.framesShown;
    if (h.frameHook) h.frameHook(h.framesShown);
    SDL_PumpEvents();
    if (eventWaiting() || detail::display().redraw) break;
  }
}

// When the sleep began, on the unbroken clock: slept frames of other paces are counted from it.
std::int64_t sleepBegan = 0;

// The start of the k-th frame slept through: on the software pace, its frame; on others, k
// frame periods of the refresh rate into the sleep.
std::int64_t sleptFrameStart(int k) {
  if (detail::display().paceStarted) return detail::paceFrameDue(k);
  const int rate = std::max(detail::display().refreshRate, 1);
  return sleepBegan + (std::int64_t{k} * 1000000 + rate - 1) / rate;
}

// The window system's wait played on the manual clock, for a run that scripts its input: the
// clock moves from one slept frame's start to the next, each shown to the frame hook as the
// frame the game would have run, until something comes (at such a start) or the wait's time is
// over, that end coming `lateWakeMicros` late.
bool waitOnManualClock(int millis) {
  detail::Seams& h = detail::seams();
  const std::int64_t end =
      detail::microsecondClock() + std::int64_t{std::max(millis, 0)} * 1000 + h.lateWakeMicros;
  for (;;) {
    SDL_PumpEvents();
    if (eventWaiting() || detail::stopSignalWaiting()) return true;
    const std::int64_t now = detail::microsecondClock();
    int frame = 1;
    while (sleptFrameStart(frame) <= now) ++frame;
    if (sleptFrameStart(frame) > end) {
      detail::sleepUntilMicros(end);
      return false;
    }
    detail::sleepUntilMicros(sleptFrameStart(frame));
    if (h.frameHook) h.frameHook(h.framesShown + frame);
  }
}

// Whether the window system's wait should end now: input, a window event, a stop signal or the
// loss of the display.
bool waitForWindowSystem(int millis) {
  if (detail::stopSignalWaiting() || detail::display().lost) return true;
  if (detail::manualClock()) return waitOnManualClock(millis);
  if (padsOpen()) {
    SDL_Delay(static_cast<Uint32>(std::clamp(millis, 0, kPadPollMillis)));
    SDL_PumpEvents();
    return eventWaiting();
  }
  return SDL_WaitEventTimeout(nullptr, std::max(millis, 0)) == 1;
}

// The first frame of the software pace to start at or after `micros` on the unbroken clock,
// counted from the frame that would run now (0); never the one running now.
int firstFrameFrom(std::int64_t micros) {
  const int rate = std::max(detail::display().refreshRate, 1);
  const std::int64_t ahead = (micros - detail::paceFrameDue(0)) * rate / 1000000;
  // A frame before the answer: the frames' starts, in whole milliseconds, lie at most one
  // millisecond after their exact times, less than a frame at any rate below 1000 a second.
  int frame = static_cast<int>(std::max<std::int64_t>(1, ahead - 1));
  while (detail::paceFrameDue(frame) < micros) ++frame;
  return frame;
}

// The moment on the unbroken clock that wakes a sleep: the first at which the game's clock reads
// the due time, or a held pad direction's next step, whichever comes first. Without either, none.
// It is taken once, as the sleep begins: taken again from the clock once the due has passed, it
// would always lie ahead, in the frame to come, and a wake that came late would never catch it.
std::optional<std::int64_t> wakeMoment() {
  const detail::RestState& r = rest();
  std::optional<std::int64_t> moment;
  if (r.hasDue) {
    const std::int64_t now = detail::microsecondClock();
    const std::int64_t held = now - detail::gameMicrosecondClock();
    // The game's clock counts whole milliseconds: it reads the due from the due's first
    // microsecond.
    const std::int64_t gameMillis = (now - held) / 1000;
    const int toDue = std::max(millisecondsBetween(millisecondClock(), r.due), 0);
    moment = (gameMillis + toDue) * 1000 + held;
  }
  if (const std::optional<std::int64_t> padStep = detail::nextPadRepeat()) {
    if (!moment || *padStep < *moment) moment = padStep;
  }
  return moment;
}

// Ends a sleep on the software pace at the start of the given frame, the pace moved on as if
// every frame before it had run on time.
int wakeAtFrame(int frame) {
  detail::sleepUntilMicros(detail::paceFrameDue(frame));
  detail::passPaceFrames(frame);
  return frame;
}

// Sleeping on the software pace keeps to the pace's frames where the screen waits for a time: a
// due time wakes the game at the start of the first frame that has reached it, and input is read,
// as awake, by the first frame to start after it came, so that every rule reads the clock when it
// would have read it awake. A screen that waits for input alone answers it at once: the frames
// begun before it were slept through, and the pace, finding its next frame late, starts anew.
int sleepOnSoftwarePace() {
  const std::optional<std::int64_t> moment = wakeMoment();
  const std::optional<int> timed =
      moment ? std::optional<int>(firstFrameFrom(*moment)) : std::nullopt;
  for (;;) {
    const std::int64_t now = detail::microsecondClock();
    if (timed && now >= detail::paceFrameDue(*timed)) return wakeAtFrame(*timed);
    std::int64_t wait = kLongestWaitMillis;
    if (timed)
      wait = std::min<std::int64_t>(wait, (detail::paceFrameDue(*timed) - now + 999) / 1000);
    if (!waitForWindowSystem(static_cast<int>(wait))) continue;
    const std::int64_t came = detail::microsecondClock();
    // Ending waits for no frame either.
    if (detail::stopSignalWaiting() || detail::display().lost || !rest().hasDue)
      return firstFrameFrom(came + 1) - 1;
    const int reading = firstFrameFrom(came);
    return wakeAtFrame(timed ? std::min(*timed, reading) : reading);
  }
}

// Other paces (the display's refresh, a timer the game waits on) keep their own time: the sleep
// ends when something comes or a due time is reached, and the frames slept are counted by time.
int sleepOnOtherPace() {
  detail::RestState& r = rest();
  const std::int64_t start = detail::microsecondClock();
  while (!wakeTimeReached()) {
    int wait = kLongestWaitMillis;
    if (r.hasDue) wait = std::min(wait, millisecondsBetween(millisecondClock(), r.due));
    if (const std::optional<std::int64_t> padStep = detail::nextPadRepeat())
      wait = static_cast<int>(
          std::min<std::int64_t>(wait, (*padStep - detail::microsecondClock() + 999) / 1000));
    if (waitForWindowSystem(wait)) break;
  }
  const int rate = std::max(detail::display().refreshRate, 1);
  return static_cast<int>((detail::microsecondClock() - start) * rate / 1000000);
}

void sleepInWindowSystem() {
  startWaker();
  sleepBegan = detail::microsecondClock();
  detail::RestState& r = rest();
  const bool softwarePace = r.lastSync < 0 && detail::display().paceStarted;
  r.framesSlept = softwarePace ? sleepOnSoftwarePace() : sleepOnOtherPace();
  // A run that counts its frames counts these as shown (a player's run counts none).
  if (detail::Seams& h = detail::seams(); h.countFrames) {
    h.framesSlept += r.framesSlept;
    h.framesShown += r.framesSlept;
  }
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
  const Seams::StillScreens still = seams().stillScreens;
  const bool frameByFrame = still == Seams::StillScreens::kSleepFrameByFrame;
  // For measuring what sleeping changes: CARDGAMES_NEVER_SLEEP keeps still screens awake (a run
  // that sleeps frame by frame has its own switch).
  static const bool neverSleep = std::getenv("CARDGAMES_NEVER_SLEEP") != nullptr;
  if (!asked || !repeated || still == Seams::StillScreens::kAwake ||
      (!frameByFrame && neverSleep) || somethingWaits() || wakeTimeReached()) {
    r.handled = 0;
    return;
  }
  if (frameByFrame) {
    sleepFrameByFrame();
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

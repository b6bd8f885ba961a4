// The stop signals (interrupt, terminate, hang-up): the handler only notes the signal; the
// main thread acts on it at its next message pump, where the game's state is whole.
#include <SDL.h>

#include <csignal>

#include "platform/frame/state.h"
#include "platform/process.h"

namespace platform {

namespace {

volatile std::sig_atomic_t caughtSignal = 0;

void noteStopSignal(int signal) {
  caughtSignal = signal;
  detail::wakeFrameLoop();  // a sleeping still screen acts on it at once
}

}  // namespace

void atStopSignal(void (*work)()) {
  detail::state().stop.work = work;
}

void catchStopSignals() {
  // SDL would otherwise turn interrupt and terminate into a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction before {};
    sigaction(signal, &action, &before);
    // A signal ignored from the start stays ignored, as under nohup.
    if (before.sa_handler == SIG_IGN) sigaction(signal, &before, nullptr);
  }
}

namespace detail {

std::recursive_mutex& leavingLock() {
  static std::recursive_mutex lock;
  return lock;
}

void runStopWork() {
  const std::lock_guard hold(leavingLock());
  StopWork& stop = state().stop;
  if (!stop.work || stop.running || stop.done) return;
  stop.done = true;
  stop.running = true;
  stop.work();
  stop.running = false;
}

int takeStopSignal() {
  if (state().stop.signal) return state().stop.signal;
  const int signal = caughtSignal;
  caughtSignal = 0;
  return signal;
}

bool stopSignalWaiting() {
  return caughtSignal != 0 && !state().stop.running;
}

void actOnStopSignal() {
  StopWork& stop = state().stop;
  const int signal = caughtSignal;
  if (signal == 0 || stop.running) return;
  caughtSignal = 0;
  stop.signal = signal;
  runStopWork();
  endProgramOnSignal(signal);
}

}  // namespace detail

}  // namespace platform

/*
 * Supplies time in milliseconds and microseconds, either from the steady clock or from a count set
 * by hand. Readings and sleeps both look at the same manual flag, so in manual mode a sleep moves
 * the count forward instead of blocking. Timers are built on these readings and sleeps and follow
 * whichever clock is active.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

#include "platform/input.h"
#include "platform/internal.h"

namespace platform {

namespace {

struct ClockState {
  // Real time counts from the first use of this state, not from a calendar date.
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  bool manual = false;
  int manualNow = 0;
};

ClockState& clockState() {
  static ClockState state;
  return state;
}

long long realMicros() {
  auto elapsed = std::chrono::steady_clock::now() - clockState().start;
  return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
}

int realNow() {
  return static_cast<int>(realMicros() / 1000);
}

}  // namespace

namespace detail {

bool manualClock() {
  return clockState().manual;
}
void setManualClock(bool on, int now) {
  clockState().manual = on;
  clockState().manualNow = now;
}
void advanceManualClock(int milliseconds) {
  if (milliseconds > 0) clockState().manualNow += milliseconds;
}

long long microsecondClock() {
  return clockState().manual ? clockState().manualNow * 1000LL : realMicros();
}

void sleepUntilMicros(long long due) {
  if (clockState().manual) {
    const long long now = clockState().manualNow * 1000LL;
    // Rounded up to a whole millisecond, or the clock would still read earlier than due: 1500
    // microseconds sets it to 2, not 1.
    if (due > now) clockState().manualNow = static_cast<int>((due + 999) / 1000);
    return;
  }
  std::this_thread::sleep_until(clockState().start + std::chrono::microseconds(due));
}

}  // namespace detail

int millisecondClock() {
  return clockState().manual ? clockState().manualNow : realNow();
}

void sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  if (clockState().manual) {
    detail::advanceManualClock(milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// A rate of 60 gives 16 ms. Rates above 1000 would give 0, which Ticks divides by, so the period
// is at least 1; a rate of 0 or less means one second.
TTimer::TTimer(int rate) : start_(millisecondClock()), period_(rate > 0 ? 1000 / rate : 1000) {
  if (period_ < 1) period_ = 1;
}

int TTimer::Ticks() const {
  return (millisecondClock() - start_) / period_;
}

void TTimer::Wait() {
  for (;;) {
    pumpMessages();
    const int ticks = Ticks();
    if (ticks > consumed_) {
      consumed_ = ticks;  // every waiting tick is taken: missed ticks are not made up
      return;
    }
    // With a start of 0, a period of 16 and 3 ticks taken, the next is due at 64. If that has
    // passed, sleep returns at once and the loop counts again.
    const int due = start_ + (consumed_ + 1) * period_;
    sleep(due - millisecondClock());
  }
}

}  // namespace platform

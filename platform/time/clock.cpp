/*
 * Serves every reading and wait from one microsecond count, real or manual, kept in the shared
 * platform state. The game's millisecond readings and TTimer's frame pacing use that count less
 * the held time, while sleepUntilMicros measures its due time against the count without that
 * deduction. On the manual clock a wait moves the count forward and returns at once.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

#include "platform/frame/state.h"

namespace platform {

namespace {

detail::ClockState& clockState() {
  return detail::state().clock;
}

std::int64_t realMicros() {
  const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::microseconds>(sinceBoot).count();
}

}  // namespace

namespace detail {

bool manualClock() {
  return clockState().manual;
}

void setManualClock(bool on, int start) {
  clockState().manual = on;
  // The count starts where the millisecond counter reads `start`, negative values included.
  clockState().manualMicros = static_cast<std::int64_t>(static_cast<std::uint32_t>(start)) * 1000;
}

void advanceManualClock(int milliseconds) {
  if (milliseconds > 0) clockState().manualMicros += std::int64_t{milliseconds} * 1000;
}

std::int64_t microsecondClock() {
  return clockState().manual ? clockState().manualMicros : realMicros();
}

std::int64_t gameMicrosecondClock() {
  return microsecondClock() - clockState().heldMicros;
}

// On the manual clock a due time rounds up, so the wait never ends short of it: 16,667 becomes
// 17,000, and 17,000 stays.
void sleepUntilMicros(std::int64_t due) {
  ClockState& c = clockState();
  if (c.manual) {
    // The manual clock moves in whole milliseconds.
    if (due > c.manualMicros) c.manualMicros = (due + 999) / 1000 * 1000;
    return;
  }
  const std::int64_t wait = due - realMicros();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait));
}

}  // namespace detail

int millisecondClock() {
  const auto millis = static_cast<std::uint64_t>(detail::gameMicrosecondClock() / 1000);
  return static_cast<int>(static_cast<std::uint32_t>(millis));
}

int millisecondsBetween(int earlier, int later) {
  // Unsigned subtraction carries across the wrap: from 2147483647 to -2147483648 is 1. Gaps of
  // 2^31 ms or more come out negative.
  return static_cast<int>(static_cast<std::uint32_t>(later) - static_cast<std::uint32_t>(earlier));
}

int millisecondsAfter(int reading, int milliseconds) {
  return static_cast<int>(static_cast<std::uint32_t>(reading) +
                          static_cast<std::uint32_t>(milliseconds));
}

long long TClockFollower::follow(int reading) {
  if (!started_) {
    started_ = true;
    count_ = reading;
  } else {
    // Adding signed steps lets the count grow past an int, provided successive readings lie less
    // than 2^31 ms apart.
    count_ += millisecondsBetween(last_, reading);
  }
  last_ = reading;
  return count_;
}

void sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  detail::inputMayBeBehind();  // what came meanwhile is read by the next query
  if (clockState().manual) {
    detail::advanceManualClock(milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace {
std::int64_t unbrokenMillis() {
  return detail::gameMicrosecondClock() / 1000;
}
}  // namespace

TTimer::TTimer(int rate) : start_(unbrokenMillis()), period_(rate > 0 ? 1000 / rate : 1000) {
  // A rate above 1000 divides to 0, which Ticks would then divide by.
  if (period_ < 1) period_ = 1;
}

int TTimer::Ticks() const {
  return static_cast<int>((unbrokenMillis() - start_) / period_);
}

TTimer::~TTimer() {
  // A timer that waited later keeps its place; only a pointer to this one would dangle.
  if (detail::state().rest.frameTimer == this) detail::state().rest.frameTimer = nullptr;
}

void TTimer::Wait() {
  detail::state().rest.frameTimer = this;  // the pace of the game's frames, for sleeping
  for (;;) {
    const int ticks = Ticks();
    if (ticks > consumed_) {
      consumed_ = ticks;  // every waiting tick is taken: missed ticks are not made up
      return;
    }
    // Due times are counted from the start, so lateness does not build up: with period 16, waking
    // at 70 takes tick 4 and the next is due at 80.
    const std::int64_t due = start_ + std::int64_t{consumed_ + 1} * period_;
    sleep(static_cast<int>(due - unbrokenMillis()));
  }
}

}  // namespace platform

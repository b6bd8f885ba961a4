#pragma once
// The millisecond clock, sleeping and periodic timers.
#include <cstdint>

namespace platform {

// Milliseconds since the platform started.
int millisecondClock();
// Stops the program for the given time; input that comes meanwhile is counted afterwards.
void sleep(int milliseconds);

// A periodic timer; ticks are counted from the active clock.
class TTimer {
 public:
  explicit TTimer(int rate);  // rate in hertz; period = 1000 / rate, truncated
  // Blocks until at least one tick has come since the previous wait, then takes all waiting
  // ticks: missed ticks are never made up.
  void Wait();
  // Ticks counted since creation.
  int Ticks() const;
  int period() const { return period_; }

 private:
  int start_;
  int period_;
  int consumed_ = 0;
};

}  // namespace platform

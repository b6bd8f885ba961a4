#pragma once
// The millisecond clock, sleeping and periodic timers.
#include <cstdint>

namespace platform {

// The system's millisecond counter: milliseconds since the machine started, as a 32-bit signed
// value that wraps from 2^31 - 1 to -2^31 (after 24.8 days). Take differences of readings with
// millisecondsBetween, never by plain subtraction. It holds while help shows (help.h) and from
// then on runs behind the system's by that time; timers count on it too.
int millisecondClock();
// Milliseconds from one reading to a later one, right across the counter's wrap for readings
// less than 24.8 days apart.
int millisecondsBetween(int earlier, int later);
// The reading the counter shows the given milliseconds after (or, negative, before) a reading,
// right across its wrap: the one way to add time to a reading.
int millisecondsAfter(int reading, int milliseconds);
// Stops the program for the given time; input that comes meanwhile is counted afterwards.
void sleep(int milliseconds);

// Follows the millisecond counter across its wrap: readings given in order become one unbroken
// count that starts at the first reading, for whatever must run on smoothly (sways, phases).
class TClockFollower {
 public:
  long long follow(int reading);

 private:
  bool started_ = false;
  int last_ = 0;
  long long count_ = 0;
};

// A periodic timer; ticks are counted from the active clock.
class TTimer {
 public:
  explicit TTimer(int rate);  // rate in hertz; period = 1000 / rate, truncated
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;
  // Wait and Ticks are capitalised as the games call them.
  // Blocks until at least one tick has come since the previous wait, then takes all waiting
  // ticks: missed ticks are never made up.
  void Wait();
  // Ticks counted since creation.
  int Ticks() const;
  int period() const { return period_; }

 private:
  std::int64_t start_;  // on the clock's unbroken count, which never wraps
  int period_;
  int consumed_ = 0;
};

}  // namespace platform

#pragma once
// Long runs of seeded random input through the headless session: the raw input that both
// games get (moves, presses, holds, Escapes, close requests), the frame count of a run and a
// way to collect broken invariants without flooding the output.
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/testing/session.h"
#include "tests/reliability/tours.h"

namespace reliability {

// Frames of one soak run: SOAK_FRAMES from the environment when set, else the build's default.
int soakFrames();
// Wall-clock seconds a run may take once it has played `soakFloorFrames()`: SOAK_SECONDS from
// the environment when set, else the build's default. A long run stops at its frame count or
// at this limit, whichever comes first, and says how far it got; on a loaded machine it ends
// well inside the test's own time limit instead of being killed by it.
int soakSeconds();
// Frames every run plays whatever the time: enough to reach every screen of both games.
int soakFloorFrames();
// Seed of the random input: SOAK_SEED from the environment when set, else a fixed one, so a run
// that broke can be repeated exactly.
unsigned soakSeed();

// When a run has played enough: its frame count, or its time once past the floor.
class SoakBudget {
 public:
  SoakBudget();
  int target() const { return target_; }
  bool done(int frames);
  bool stoppedByTime() const { return stoppedByTime_; }
  // "50000 frames of 50000 in 201 s", or "21400 frames of 50000 in 240 s (stopped by the time
  // limit of 240 s)".
  std::string describe(int frames) const;

 private:
  double elapsed() const;

  int target_, seconds_, floor_;
  std::chrono::steady_clock::time_point start_;
  bool stoppedByTime_ = false;
};

// How likely each kind of input is in a frame, set by the game for the screen it shows.
struct InputMix {
  double move = 0.3;    // the pointer jumps somewhere in the window
  double click = 0.05;  // a press and release where the pointer is
  double hold = 0.02;   // a press kept down for some frames
  double escape = 0.0;  // Escape pressed and released
  double close = 0.0;   // the window asked to close
  double steer = 0.0;   // a click at the place `steerTo` gives
};

class RandomInput {
 public:
  RandomInput(platform::testing::HeadlessSession& session, unsigned seed, int width, int height)
      : session_(session), random_(seed), width_(width), height_(height) {}

  // Pushes this frame's input. `steerTo` is asked only when a steered click comes up; giving
  // nothing turns that click into a random one.
  template <typename SteerTo>
  void next(const InputMix& mix, SteerTo&& steerTo) {
    if (holding_ > 0 && --holding_ == 0) session_.releaseMouse();
    if (chance(mix.move)) move(uniform(0, width_ - 1), uniform(0, height_ - 1));
    if (holding_ == 0 && chance(mix.steer)) {
      if (const std::optional<Place> at = steerTo()) {
        session_.clickMouse(at->x, at->y);
        ++counts_.steered;
        return;
      }
    }
    if (holding_ == 0 && chance(mix.click)) {
      session_.pressMouse();
      session_.releaseMouse();
      ++counts_.clicks;
    } else if (holding_ == 0 && chance(mix.hold)) {
      session_.pressMouse();
      holding_ = uniform(2, 40);
      ++counts_.holds;
    }
    if (chance(mix.escape)) {
      session_.tapKey(platform::kKeyEscape);
      ++counts_.escapes;
    }
    if (chance(mix.close)) {
      session_.requestClose();
      ++counts_.closes;
    }
  }

  // A press held over from a run that ended is let go, so the next run starts clean.
  void dropHold() {
    if (holding_ > 0) session_.releaseMouse();
    holding_ = 0;
  }

  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  std::mt19937& engine() { return random_; }

  struct Counts {
    long clicks = 0, holds = 0, escapes = 0, closes = 0, steered = 0;
  };
  const Counts& counts() const { return counts_; }
  std::string describe() const;

 private:
  void move(int x, int y) { session_.moveMouse(x, y); }

  platform::testing::HeadlessSession& session_;
  std::mt19937 random_;
  int width_, height_;
  int holding_ = 0;
  Counts counts_;
};

// Broken invariants of a run: the first few are kept with their frame, the rest only counted.
class Violations {
 public:
  void add(int frame, const std::string& what);
  bool any() const { return count_ > 0; }
  std::string report() const;

 private:
  std::vector<std::string> kept_;
  long count_ = 0;
};

}  // namespace reliability

/*
 * Sets how long a random soak run lasts and words its result. The limits and the seed come from
 * environment variables, with defaults behind them. SoakBudget reads the limits and starts its
 * clock when constructed, then decides from the frame count whether to stop, while Violations
 * gathers broken rules for one closing report.
 */
#include "tests/reliability/soak.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace reliability {

int soakFrames() {
  if (const char* value = std::getenv("SOAK_FRAMES")) {
    const int frames = std::atoi(value);
    // atoi gives 0 for text that is not a number, so "abc", "0" and "-5" all fall through to the
    // default.
    if (frames > 0) return frames;
  }
  return SOAK_FRAMES_DEFAULT;
}

int soakSeconds() {
  if (const char* value = std::getenv("SOAK_SECONDS")) {
    const int seconds = std::atoi(value);
    if (seconds > 0) return seconds;
  }
  return SOAK_SECONDS_DEFAULT;
}

int soakFloorFrames() {
  return 3000;
}

// The floor never exceeds the target: with SOAK_FRAMES=500 it is 500, not 3000.
SoakBudget::SoakBudget()
    : target_(soakFrames()),
      seconds_(soakSeconds()),
      floor_(std::min(target_, soakFloorFrames())),
      start_(std::chrono::steady_clock::now()) {}

bool SoakBudget::done(int frames) {
  if (frames >= target_) return true;
  // The flag latches, so later calls keep returning true. A run that reaches its target returns
  // above without setting it and is not described as cut short.
  if (frames >= floor_ && elapsed() >= seconds_) stoppedByTime_ = true;
  return stoppedByTime_;
}

double SoakBudget::elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::string SoakBudget::describe(int frames) const {
  std::ostringstream out;
  out << frames << " frames of " << target_ << " in " << static_cast<int>(elapsed()) << " s";
  if (stoppedByTime_) out << " (stopped by the time limit of " << seconds_ << " s)";
  return out.str();
}

unsigned soakSeed() {
  if (const char* value = std::getenv("SOAK_SEED"))
    return static_cast<unsigned>(std::strtoul(value, nullptr, 10));
  return 20261215;
}

std::string RandomInput::describe() const {
  std::ostringstream out;
  out << counts_.clicks << " clicks, " << counts_.holds << " holds, " << counts_.steered
      << " steered clicks, " << counts_.escapes << " Escapes, " << counts_.closes
      << " close requests";
  return out.str();
}

void Violations::add(int frame, const std::string& what) {
  constexpr std::size_t kKept = 10;
  if (kept_.size() < kKept) kept_.push_back("frame " + std::to_string(frame) + ": " + what);
  ++count_;
}

std::string Violations::report() const {
  std::ostringstream out;
  out << count_ << " broken invariants";
  for (const std::string& line : kept_) out << "\n  " << line;
  return out.str();
}

}  // namespace reliability

#include "tests/reliability/soak.h"

#include <cstdlib>
#include <sstream>

namespace reliability {

int soakFrames() {
  if (const char* value = std::getenv("SOAK_FRAMES")) {
    const int frames = std::atoi(value);
    if (frames > 0) return frames;
  }
  return SOAK_FRAMES_DEFAULT;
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

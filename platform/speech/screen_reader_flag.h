#pragma once
// The desktop's screen-reader flag (GNOME and KDE set it while their screen reader runs), read
// once on a thread of its own as the program starts, so start-up never waits on the bus.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <chrono>
#include <memory>
#include <optional>

namespace platform::detail {

class ScreenReaderFlag {
 public:
  // Starts reading the flag from the session bus.
  static std::shared_ptr<ScreenReaderFlag> startReading();
  // The flag once read, waiting for it until `deadline` at the latest; nothing when there is no
  // session bus, no accessibility bus or no answer by then.
  std::optional<bool> waitUntil(std::chrono::steady_clock::time_point deadline);

  struct Answer;

 private:
  std::shared_ptr<Answer> answer_;
};

// Whether the session bus (DBUS_SESSION_BUS_ADDRESS, else the runtime folder's) greets a new
// connection within `timeout`; true where there is none, or it refuses at once.
bool sessionBusAnswers(std::chrono::milliseconds timeout);

// The read itself, blocking for up to `timeout` on the bus: for the thread above, and for tests.
std::optional<bool> readScreenReaderFlag(std::chrono::milliseconds timeout);

}  // namespace platform::detail

#pragma once
// Speech leaves the frame's thread here: lines wait in a small queue and a thread of their own
// hands them to the speech service, so a service that is slow, hangs or dies never holds a
// frame.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/speech.h"

namespace platform::detail {

// What the sender talks to. Every call runs on the sender's thread and may block.
class SpeechService {
 public:
  virtual ~SpeechService() = default;
  // Connects; false, with why not, when it cannot.
  virtual bool connect(std::string& why) = 0;
  // Says line `number` and returns once it has been said to its end or cut (at once where the
  // service cannot tell); false when the connection broke (it is closed then).
  virtual bool say(const std::string& text, SpeechKind kind, std::uint64_t number) = 0;
  // Cuts every line up to `number`: the one being said stops, and a say of one of them that has
  // not begun yet returns at once. Called from any thread, while say may be running.
  virtual void cut(std::uint64_t /*number*/) {}
  // Stops what is being said and drops what waits.
  virtual void hush() = 0;
  // The speech rate, -100 (slowest) to 100, 0 the service's own; kept for later connections.
  virtual void setRate(int /*rate*/) {}
  virtual void disconnect() = 0;
};

// Speech-dispatcher through its C library, loaded by name only as the first connection is made.
// The address is the library's own choice (SPEECHD_ADDRESS, else its default).
std::unique_ptr<SpeechService> dispatcherService(std::string library, std::string clientName);

// Why there is no speech, as one short line: control characters become spaces and a long
// reason (an address of thousands of characters in the library's error) is cut short.
inline constexpr std::size_t kLongestReason = 120;
std::string shortReason(std::string why);

class SpeechSender {
 public:
  using Clock = std::chrono::steady_clock;
  // A connection that failed or broke is tried again on a later line, this long after the last
  // try at the soonest; lines said meanwhile are dropped.
  static constexpr std::chrono::milliseconds kRetryAfter{1000};
  // Lines waiting beyond this many are dropped: a service that stopped answering must not make
  // the queue grow without end.
  static constexpr std::size_t kMostWaiting = 64;

  // What the sender tells as it goes, on its own thread: a line done with (said to its end, cut,
  // dropped, or lost with the connection), and each try to connect (the problem, empty when it
  // connected).
  struct Reports {
    std::function<void(std::uint64_t number)> lineDone;
    std::function<void(const std::string& problem)> connected;
  };

  explicit SpeechSender(std::unique_ptr<SpeechService> service,
                        std::function<Clock::time_point()> now = Clock::now, Reports reports = {});
  // Never waits for the thread: it ends once the service lets it go.
  ~SpeechSender();
  SpeechSender(const SpeechSender&) = delete;
  SpeechSender& operator=(const SpeechSender&) = delete;

  // Queues a line. A focus line takes the place of a focus line still waiting, and cuts every
  // line of an earlier group, the one being said included: lines of one group (what one frame
  // said) are heard whole, and a later focus line cuts them. Lines are numbered in the order
  // sent; `number` 0 takes the next one.
  void send(std::string text, SpeechKind kind, std::uint64_t group = 0, std::uint64_t number = 0);
  // Drops what waits and stops what is being said.
  void hush();
  // The speech rate for what is said next (see SpeechService::setRate).
  void setRate(int rate);
  // Connects now if not connected (speech was just turned on), so a problem shows at once.
  void wake();
  // Why the service cannot be had; empty while it can (or before the first try).
  std::string problem() const;
  // Waits until the thread has handled everything queued, up to `limit`; false if it has not.
  bool waitIdle(std::chrono::milliseconds limit) const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform::detail

#pragma once
// The game's side of the speech process: starts it, hands it lines without ever waiting, reads
// its reports, and starts it again at most once a second when it ends. Leaving never waits for
// it: it ends by itself as the game's side of the socket closes.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/speech.h"

namespace platform::detail {

class SpeechLink {
 public:
  using Clock = std::chrono::steady_clock;
  // A process that ended is started again on a later order, this long after the last start at
  // the soonest; orders meanwhile are dropped.
  static constexpr std::chrono::milliseconds kRestartAfter{1000};

  // `program` is the file to start (the game's own), `clientName` the name the service shows.
  SpeechLink(std::string program, std::string clientName,
             std::function<Clock::time_point()> now = Clock::now);
  ~SpeechLink();
  SpeechLink(const SpeechLink&) = delete;
  SpeechLink& operator=(const SpeechLink&) = delete;

  // Each order is dropped when the process cannot take it now (ended, or its queue full).
  void say(const std::string& text, SpeechKind kind, std::uint64_t group);
  void hush();
  void connect();
  void setRate(int rate);

  // Whether every line sent has been said to its end or cut; true when the process cannot tell
  // (not running, or the service not connected).
  bool done();
  // The speech process running now, or -1; for tests.
  pid_t processId() const { return socket_ >= 0 ? pid_ : -1; }

  // Why there is no speech, in a few words for the help page; empty while there is (or before
  // the process said). Standard error has it once with the library's own words, cut short.
  std::string problem();

 private:
  bool running();
  bool start();
  void send(const std::string& packet, bool line);
  void readReports();
  void ended();

  std::string program_, clientName_;
  std::function<Clock::time_point()> now_;
  int socket_ = -1;
  pid_t pid_ = -1;
  bool started_ = false;
  Clock::time_point lastStart_{};
  bool connected_ = false;
  int rate_ = 0;
  std::uint64_t lastSent_ = 0, lastDone_ = 0;
  std::string problem_;
  bool told_ = false;
};

}  // namespace platform::detail

// The speech process: takes orders from the game's socket, hands them to the sender's thread and
// the service behind it, and reports each line done with and whether the service can be had.
#include "platform/speech/speech_process.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <set>
#include <vector>

#include "platform/speech/speech_sender.h"

namespace platform::detail {

namespace {

// Reads a decimal number at the front of `text` up to a space, and drops it and the space.
template <typename Number>
bool takeNumber(std::string_view& text, Number& number) {
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || at == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(at - text.data()));
  if (!text.empty()) {
    if (text.front() != ' ') return false;
    text.remove_prefix(1);
  }
  return true;
}

}  // namespace

// Orders: "S <f|e> <number> <group> <text>", "H <number>", "C", "R <rate>".
std::string encodeOrder(const SpeechOrder& order) {
  switch (order.what) {
    case SpeechOrder::What::kSay: {
      std::string text = order.text.substr(0, kLongestSpokenLine);
      return std::string("S ") + (order.kind == SpeechKind::kFocus ? "f " : "e ") +
             std::to_string(order.number) + " " + std::to_string(order.group) + " " + text;
    }
    case SpeechOrder::What::kHush:
      return "H " + std::to_string(order.number);
    case SpeechOrder::What::kConnect:
      return "C";
    case SpeechOrder::What::kRate:
      return "R " + std::to_string(order.rate);
  }
  return {};
}

std::optional<SpeechOrder> decodeOrder(std::string_view packet) {
  SpeechOrder order;
  if (packet == "C") {
    order.what = SpeechOrder::What::kConnect;
    return order;
  }
  if (packet.size() < 3 || packet[1] != ' ') return std::nullopt;
  const char what = packet[0];
  packet.remove_prefix(2);
  if (what == 'H') {
    order.what = SpeechOrder::What::kHush;
    if (!takeNumber(packet, order.number) || !packet.empty()) return std::nullopt;
    return order;
  }
  if (what == 'R') {
    order.what = SpeechOrder::What::kRate;
    if (!takeNumber(packet, order.rate) || !packet.empty()) return std::nullopt;
    return order;
  }
  if (what != 'S' || packet.size() < 2 || packet[1] != ' ') return std::nullopt;
  if (packet[0] == 'f')
    order.kind = SpeechKind::kFocus;
  else if (packet[0] != 'e')
    return std::nullopt;
  packet.remove_prefix(2);
  if (!takeNumber(packet, order.number) || !takeNumber(packet, order.group) || order.number == 0)
    return std::nullopt;
  order.text = std::string(packet.substr(0, kLongestSpokenLine));
  return order;
}

// Reports: "D <number>", "O", "P <why>".
std::string encodeReport(const SpeechReport& report) {
  switch (report.what) {
    case SpeechReport::What::kDone:
      return "D " + std::to_string(report.number);
    case SpeechReport::What::kConnected:
      return "O";
    case SpeechReport::What::kProblem:
      return "P " + shortReason(report.problem);
  }
  return {};
}

std::optional<SpeechReport> decodeReport(std::string_view packet) {
  SpeechReport report;
  if (packet == "O") {
    report.what = SpeechReport::What::kConnected;
    return report;
  }
  if (packet.size() < 3 || packet[1] != ' ') return std::nullopt;
  const char what = packet[0];
  packet.remove_prefix(2);
  if (what == 'D') {
    if (!takeNumber(packet, report.number) || !packet.empty()) return std::nullopt;
    return report;
  }
  if (what != 'P') return std::nullopt;
  report.what = SpeechReport::What::kProblem;
  report.problem = shortReason(std::string(packet));
  return report;
}

namespace {

void report(const SpeechReport& what) {
  const std::string packet = encodeReport(what);
  // The game reads its side at every frame; a game stopped by its player may keep the process
  // waiting here, which holds no one else.
  ::send(kSpeechProcessSocket, packet.data(), packet.size(), MSG_NOSIGNAL);
}

// Which lines are done with: the game numbers the lines it sends one after another, and a
// line is reported once it and every line before it are done (a focus line may drop later
// lines' elders after them).
class DoneLines {
 public:
  void received(std::uint64_t number) {
    std::lock_guard lock(mutex_);
    if (through_ == 0 && done_.empty()) through_ = number - 1;  // the first line this run saw
  }
  void done(std::uint64_t number) {
    std::uint64_t report = 0;
    {
      std::lock_guard lock(mutex_);
      if (number <= through_) return;
      done_.insert(number);
      while (!done_.empty() && *done_.begin() == through_ + 1) {
        done_.erase(done_.begin());
        report = ++through_;
      }
    }
    if (report) detail::report({SpeechReport::What::kDone, report, {}});
  }
  // Everything up to `number` is dropped (a hush).
  void doneThrough(std::uint64_t number) {
    for (std::uint64_t n = firstOpen(); n && n <= number; n = firstOpen()) done(n);
  }

 private:
  std::uint64_t firstOpen() {
    std::lock_guard lock(mutex_);
    return through_ + 1;
  }
  std::mutex mutex_;
  std::uint64_t through_ = 0;
  std::set<std::uint64_t> done_;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

[[noreturn]] void serve(const std::string& clientName) {
  // Sockets to a service gone away raise SIGPIPE; the library's reads and writes see the error.
  std::signal(SIGPIPE, SIG_IGN);
  // A sanitizer's shadow and its allocator's reserves are far past any such bound: there, the
  // process goes unbounded rather than unable to start.
  if (!kSanitized) {
    rlimit data{kSpeechProcessData, kSpeechProcessData};
    ::setrlimit(RLIMIT_DATA, &data);
  }
  const char* library = std::getenv("CARDGAMES_SPEECH_LIBRARY");
  static DoneLines lines;
  SpeechSender::Reports reports;
  reports.lineDone = [](std::uint64_t number) { lines.done(number); };
  reports.connected = [](const std::string& problem) {
    if (problem.empty())
      report({SpeechReport::What::kConnected, 0, {}});
    else
      report({SpeechReport::What::kProblem, 0, problem});
  };
  static SpeechSender sender(
      dispatcherService(library && library[0] ? library : "libspeechd.so.2", clientName),
      SpeechSender::Clock::now, reports);
  std::vector<char> packet(kLongestSpokenLine + 64);
  for (;;) {
    const ssize_t got = ::recv(kSpeechProcessSocket, packet.data(), packet.size(), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) std::_Exit(0);  // the game is gone
    const std::optional<SpeechOrder> order =
        decodeOrder(std::string_view(packet.data(), static_cast<std::size_t>(got)));
    if (!order) continue;
    switch (order->what) {
      case SpeechOrder::What::kSay:
        lines.received(order->number);
        sender.send(order->text, order->kind, order->group, order->number);
        break;
      case SpeechOrder::What::kHush:
        sender.hush();
        lines.doneThrough(order->number);
        break;
      case SpeechOrder::What::kConnect:
        sender.wake();
        break;
      case SpeechOrder::What::kRate:
        sender.setRate(order->rate);
        break;
    }
  }
}

}  // namespace

void runSpeechProcessIfAsked(int argc, char** argv) {
  if (argc < 4 || !argv[1] || argv[1] != kSpeechProcessArgument) return;
  // argv: program, the argument, the game's process id, the client name for the service.
  // The process ends with the game, even while the library holds it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (std::to_string(::getppid()) != argv[2]) std::_Exit(0);
  serve(argv[3]);
}

}  // namespace platform::detail

/*
 * Puts a queue and one detached thread between callers and a speech service whose calls may block.
 * Callers add entries under the mutex; the worker takes them one at a time and handles each with
 * the mutex free, so more can be queued, dropped or cut while a line is being said. Both sides own
 * the shared state, which lets the thread outlive the sender. Handled and dropped lines alike are
 * reported done, also outside the mutex.
 */
#include "platform/speech/speech_sender.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace platform::detail {

namespace {

// One queue entry. Only kSay uses text, kind, group and number, and only kRate uses rate.
struct Line {
  enum class What { kSay, kHush, kConnect, kRate } what = What::kSay;
  std::string text;
  SpeechKind kind = SpeechKind::kEvent;
  std::uint64_t group = 0, number = 0;
  int rate = 0;
};

}  // namespace

// The mutex guards the queue, the flags, held, lastNumber and problem. service and reports are set
// before the thread starts and not replaced after, so their pointers are read without it.
struct SpeechSender::Shared {
  mutable std::mutex mutex;
  std::condition_variable wake;
  mutable std::condition_variable idle;
  std::deque<Line> waiting;
  bool busy = false;  // the thread holds a line it took
  Line held;          // that line
  std::uint64_t lastNumber = 0;
  std::shared_ptr<SpeechService> service;
  SpeechSender::Reports reports;
  bool stopping = false;
  std::string problem;
  bool told = false;  // the problem went to standard error once
};

namespace {

using Shared = SpeechSender::Shared;

// Runs on the worker's thread for handled lines and on the caller's for dropped ones, so the
// callback must bear both at once.
void lineDone(const Shared& shared, std::uint64_t number) {
  if (shared.reports.lineDone) shared.reports.lineDone(number);
}

// Takes the waiting lines that `drop` picks out of the queue; the caller reports them done
// once the lock is let go.
template <typename Drop>
std::vector<std::uint64_t> takeWaiting(Shared& shared, Drop drop) {
  std::vector<std::uint64_t> taken;
  std::erase_if(shared.waiting, [&](const Line& line) {
    // Hush, connect and rate entries stay in the queue whatever `drop` would say.
    if (line.what != Line::What::kSay || !drop(line)) return false;
    taken.push_back(line.number);
    return true;
  });
  return taken;
}

void reportDone(const Shared& shared, const std::vector<std::uint64_t>& numbers) {
  for (std::uint64_t number : numbers) lineDone(shared, number);
}

// The thread's own side: the service and when it last tried to connect.
class Worker {
 public:
  Worker(std::shared_ptr<Shared> shared, std::function<SpeechSender::Clock::time_point()> now)
      : shared_(std::move(shared)), service_(shared_->service), now_(std::move(now)) {}

  void run() {
    // A service that goes away makes writes to its socket raise SIGPIPE, which must end this
    // thread's write, not the game.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (std::optional<Line> line = next()) {
      handle(*line);
      // A line that could not be said is reported too, or its sender would wait for it. This comes
      // before busy falls, so once waitIdle succeeds the last handled line has been reported.
      if (line->what == Line::What::kSay) lineDone(*shared_, line->number);
      std::lock_guard lock(shared_->mutex);
      shared_->busy = false;
      if (shared_->waiting.empty()) shared_->idle.notify_all();
    }
    if (connected_) service_->disconnect();
  }

 private:
  std::optional<Line> next() {
    std::unique_lock lock(shared_->mutex);
    shared_->wake.wait(lock, [&] { return shared_->stopping || !shared_->waiting.empty(); });
    // Stopping wins over waiting entries: they are left unsaid and unreported.
    if (shared_->stopping) return std::nullopt;
    Line line = std::move(shared_->waiting.front());
    shared_->waiting.pop_front();
    shared_->busy = true;
    // A copy, so callers can compare its group and number under the mutex while the worker uses
    // its own without it.
    shared_->held = line;
    return line;
  }

  bool ensureConnected() {
    if (connected_) return true;
    const SpeechSender::Clock::time_point now = now_();
    // The first try is never held back. Later ones within kRetryAfter fail at once, and the line
    // that asked is given up, not kept for the next try.
    if (tried_ && now - lastTry_ < SpeechSender::kRetryAfter) return false;
    tried_ = true;
    lastTry_ = now;
    std::string why;
    connected_ = service_->connect(why);
    // The connected callback takes an empty reason as success, so a failure must carry some words.
    if (!connected_ && why.empty()) why = "the speech service cannot be had";
    why = shortReason(why);
    {
      std::lock_guard lock(shared_->mutex);
      if (connected_) {
        shared_->problem.clear();
      } else {
        shared_->problem = why;
        if (!shared_->told) {
          shared_->told = true;
          std::fprintf(stderr, "speech: %s; playing on without speech\n", why.c_str());
          std::fflush(stderr);
        }
      }
    }
    if (shared_->reports.connected) shared_->reports.connected(connected_ ? std::string() : why);
    return connected_;
  }

  void handle(const Line& line) {
    // Comes before connecting so that the service can keep the rate and apply it as the connection
    // opens. A rate entry then goes on to try connecting, like the other kinds.
    if (line.what == Line::What::kRate) service_->setRate(line.rate);
    if (!ensureConnected()) return;
    switch (line.what) {
      case Line::What::kSay:
        if (!service_->say(line.text, line.kind, line.number)) {
          connected_ = false;  // a later line tries again
          // Counts the pause from this failure; the last connect may be long past and would allow
          // a new try at once.
          lastTry_ = now_();
        }
        break;
      case Line::What::kHush:
        service_->hush();
        break;
      case Line::What::kRate:
        break;
      case Line::What::kConnect:
        // ensureConnected above has already done all that this entry asks.
        break;
    }
  }

  std::shared_ptr<Shared> shared_;
  std::shared_ptr<SpeechService> service_;
  std::function<SpeechSender::Clock::time_point()> now_;
  bool connected_ = false;
  bool tried_ = false;
  SpeechSender::Clock::time_point lastTry_{};
};

}  // namespace

std::string shortReason(std::string why) {
  for (char& c : why)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  // Trailing blanks (the library's own newline) go; a reason past a short line is cut.
  while (!why.empty() && why.back() == ' ') why.pop_back();
  // The three dots count towards the limit, so a cut reason is exactly kLongestReason bytes long.
  if (why.size() > kLongestReason) why = why.substr(0, kLongestReason - 3) + "...";
  return why;
}

SpeechSender::SpeechSender(std::unique_ptr<SpeechService> service,
                           std::function<Clock::time_point()> now, Reports reports)
    : shared_(std::make_shared<Shared>()) {
  shared_->service = std::move(service);
  shared_->reports = std::move(reports);
  // Worker copies the service pointer out of the shared state as it is built, so service must be
  // set first.
  auto worker = std::make_shared<Worker>(shared_, std::move(now));
  std::thread([worker] { worker->run(); }).detach();
}

// Does not wait for the thread, which may be deep in a service call; it sees stopping when it next
// looks for an entry.
SpeechSender::~SpeechSender() {
  std::lock_guard lock(shared_->mutex);
  shared_->stopping = true;
  shared_->wake.notify_all();
}

void SpeechSender::send(std::string text, SpeechKind kind, std::uint64_t group,
                        std::uint64_t number) {
  std::vector<std::uint64_t> dropped;
  {
    std::lock_guard lock(shared_->mutex);
    Shared& s = *shared_;
    // 0 asks for the next number: after 7 the line becomes 8.
    if (number == 0) number = s.lastNumber + 1;
    s.lastNumber = std::max(s.lastNumber, number);
    if (kind == SpeechKind::kFocus) {
      // Only where the focus is now is worth saying, and it is said at once: what an earlier
      // frame said gives way.
      dropped = takeWaiting(s, [&](const Line& line) {
        // For a focus line of group 5, a waiting event of group 4 goes and one of group 5 stays; a
        // waiting focus line goes whatever its group.
        return line.kind == SpeechKind::kFocus || line.group < group;
      });
      // The worker needs the mutex to let go of its line, so held cannot change between this test
      // and the cut.
      if (s.busy && s.held.what == Line::What::kSay && s.held.group < group)
        s.service->cut(s.held.number);
    }
    // Checked after the drops, which may have made room. When full, the new line is the one given
    // up.
    if (s.waiting.size() >= kMostWaiting) {
      dropped.push_back(number);
    } else {
      s.waiting.push_back({Line::What::kSay, std::move(text), kind, group, number, 0});
      s.wake.notify_one();
    }
  }
  reportDone(*shared_, dropped);
}

void SpeechSender::hush() {
  std::vector<std::uint64_t> dropped;
  {
    std::lock_guard lock(shared_->mutex);
    Shared& s = *shared_;
    dropped = takeWaiting(s, [](const Line&) { return true; });
    // Keeps a single hush in the queue however often it is asked for.
    std::erase_if(s.waiting, [](const Line& line) { return line.what == Line::What::kHush; });
    // The cut lets a blocked say return; the queued hush then reaches the service from the
    // worker's own thread.
    if (s.busy && s.held.what == Line::What::kSay) s.service->cut(s.held.number);
    s.waiting.push_back({Line::What::kHush, {}, SpeechKind::kEvent, 0, 0, 0});
    s.wake.notify_one();
  }
  reportDone(*shared_, dropped);
}

void SpeechSender::setRate(int rate) {
  std::lock_guard lock(shared_->mutex);
  std::erase_if(shared_->waiting, [](const Line& line) { return line.what == Line::What::kRate; });
  // Goes to the front so that lines already waiting are said at the new rate; of several waiting
  // rates only the latest is left.
  shared_->waiting.push_front({Line::What::kRate, {}, SpeechKind::kEvent, 0, 0, rate});
  shared_->wake.notify_one();
}

void SpeechSender::wake() {
  std::lock_guard lock(shared_->mutex);
  // Entries already waiting make the worker try to connect anyway.
  if (shared_->waiting.size() >= kMostWaiting) return;
  shared_->waiting.push_back({Line::What::kConnect, {}, SpeechKind::kEvent});
  shared_->wake.notify_one();
}

std::string SpeechSender::problem() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->problem;
}

bool SpeechSender::waitIdle(std::chrono::milliseconds limit) const {
  std::unique_lock lock(shared_->mutex);
  // An empty queue is not enough: the last line may still be being said. Gives false when the
  // limit passes first.
  return shared_->idle.wait_for(lock, limit,
                                [&] { return shared_->waiting.empty() && !shared_->busy; });
}

}  // namespace platform::detail

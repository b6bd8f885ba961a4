/*
 * Carries speech from the caller's thread to a blocking service through a queue guarded by one
 * mutex. The public calls only edit that queue and signal a detached worker, which takes one line
 * at a time, connects if needed and calls the service with the mutex released. Both sides share
 * ownership of the queue's state, so the sender can be destroyed while the worker is still inside
 * a service call.
 */
#include "platform/detail/speech_sender.h"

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

namespace platform::detail {

namespace {

struct Line {
  enum class What { kSay, kHush, kConnect } what = What::kSay;
  std::string text;
  SpeechKind kind = SpeechKind::kEvent;
};

}  // namespace

struct SpeechSender::Shared {
  mutable std::mutex mutex;
  std::condition_variable wake;
  mutable std::condition_variable idle;
  std::deque<Line> waiting;
  bool busy = false;  // the thread holds a line it took
  bool stopping = false;
  std::string problem;
  bool told = false;  // the problem went to standard error once
};

namespace {

using Shared = SpeechSender::Shared;

// The thread's own side: the service and when it last tried to connect.
class Worker {
 public:
  Worker(std::shared_ptr<Shared> shared, std::unique_ptr<SpeechService> service,
         std::function<SpeechSender::Clock::time_point()> now)
      : shared_(std::move(shared)), service_(std::move(service)), now_(std::move(now)) {}

  void run() {
    // A service that goes away makes writes to its socket raise SIGPIPE, which must end this
    // thread's write, not the game.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (std::optional<Line> line = next()) {
      handle(*line);
      std::lock_guard lock(shared_->mutex);
      shared_->busy = false;
      // Clearing busy and testing the queue under one lock keeps waitIdle from seeing a
      // half-finished state.
      if (shared_->waiting.empty()) shared_->idle.notify_all();
    }
    if (connected_) service_->disconnect();
  }

 private:
  std::optional<Line> next() {
    std::unique_lock lock(shared_->mutex);
    // Stopping is tested before the queue is read, so lines still waiting when the sender goes are
    // dropped unsaid.
    shared_->wake.wait(lock, [&] { return shared_->stopping || !shared_->waiting.empty(); });
    if (shared_->stopping) return std::nullopt;
    Line line = std::move(shared_->waiting.front());
    shared_->waiting.pop_front();
    // Set under the same lock as the pop; otherwise waitIdle could find the queue empty while this
    // line is still unhandled.
    shared_->busy = true;
    return line;
  }

  bool ensureConnected() {
    if (connected_) return true;
    const SpeechSender::Clock::time_point now = now_();
    // After a try at 5000 ms, a line at 5600 is dropped and one at 6000 tries again. The tried_
    // flag lets the first try through whatever time the clock starts at.
    if (tried_ && now - lastTry_ < SpeechSender::kRetryAfter) return false;
    tried_ = true;
    lastTry_ = now;
    std::string why;
    // Runs before the mutex is taken, so a connection that hangs does not block send or the
    // destructor.
    connected_ = service_->connect(why);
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
    return connected_;
  }

  void handle(const Line& line) {
    if (!ensureConnected()) return;
    switch (line.what) {
      case Line::What::kSay:
        if (!service_->say(line.text, line.kind)) {
          connected_ = false;  // a later line tries again
          // The wait before reconnecting counts from the break, not from the last connect; the
          // line that failed is not said again.
          lastTry_ = now_();
        }
        break;
      case Line::What::kHush:
        service_->hush();
        break;
      // Nothing is left to do: ensureConnected above has already made the connection.
      case Line::What::kConnect:
        break;
    }
  }

  std::shared_ptr<Shared> shared_;
  std::unique_ptr<SpeechService> service_;
  std::function<SpeechSender::Clock::time_point()> now_;
  bool connected_ = false;
  bool tried_ = false;
  SpeechSender::Clock::time_point lastTry_{};
};

}  // namespace

SpeechSender::SpeechSender(std::unique_ptr<SpeechService> service,
                           std::function<Clock::time_point()> now)
    : shared_(std::make_shared<Shared>()) {
  auto worker = std::make_shared<Worker>(shared_, std::move(service), std::move(now));
  std::thread([worker] { worker->run(); }).detach();
}

SpeechSender::~SpeechSender() {
  std::lock_guard lock(shared_->mutex);
  shared_->stopping = true;
  shared_->wake.notify_all();
}

void SpeechSender::send(std::string text, SpeechKind kind) {
  std::lock_guard lock(shared_->mutex);
  std::deque<Line>& waiting = shared_->waiting;
  if (kind == SpeechKind::kFocus) {
    // Only where the focus is now is worth saying.
    std::erase_if(waiting, [](const Line& line) {
      return line.what == Line::What::kSay && line.kind == SpeechKind::kFocus;
    });
  }
  // Checked after the erase, so a focus line replacing another still fits a full queue: 64 becomes
  // 63, then 64 again. With 64 event lines waiting, the new line is dropped.
  if (waiting.size() >= kMostWaiting) return;
  waiting.push_back({Line::What::kSay, std::move(text), kind});
  shared_->wake.notify_one();
}

void SpeechSender::hush() {
  std::lock_guard lock(shared_->mutex);
  // Emptying the queue first means the hush always has room, so no limit is checked here.
  shared_->waiting.clear();
  shared_->waiting.push_back({Line::What::kHush, {}, SpeechKind::kEvent});
  shared_->wake.notify_one();
}

void SpeechSender::wake() {
  std::lock_guard lock(shared_->mutex);
  // Dropping the request loses nothing, since each line already waiting makes the worker try to
  // connect too.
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
  return shared_->idle.wait_for(lock, limit,
                                [&] { return shared_->waiting.empty() && !shared_->busy; });
}

}  // namespace platform::detail

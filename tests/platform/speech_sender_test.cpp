// The sender's thread: what reaches the service and in which order, retries at most once a
// second, and a service that never answers holding no caller.
#include "platform/speech/speech_sender.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::SpeechKind;
using platform::detail::SpeechSender;
using platform::detail::SpeechService;
using namespace std::chrono_literals;

constexpr auto kGenerous = 10s;  // a wait for the thread, never the measure of anything

// What the fake service was asked, shared with the test (the sender's thread owns the service).
struct Record {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> calls;  // "connect", "say <kind> <text>", "hush"
  bool connects = true;            // whether connecting succeeds
  bool sayFails = false;           // the next say finds the connection broken
  bool held = false;               // say waits while set
  bool holding = false;            // a say is waiting now

  std::vector<std::string> taken() {
    std::lock_guard lock(mutex);
    return calls;
  }
  void hold(bool on) {
    std::lock_guard lock(mutex);
    held = on;
    changed.notify_all();
  }
  bool waitHolding() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kGenerous, [&] { return holding; });
  }
};

class FakeService final : public SpeechService {
 public:
  explicit FakeService(std::shared_ptr<Record> record) : record_(std::move(record)) {}
  bool connect(std::string& why) override {
    std::lock_guard lock(record_->mutex);
    record_->calls.push_back("connect");
    if (!record_->connects) why = "no service here";
    return record_->connects;
  }
  bool say(const std::string& text, SpeechKind kind, std::uint64_t) override {
    std::unique_lock lock(record_->mutex);
    record_->holding = true;
    record_->changed.notify_all();
    record_->changed.wait(lock, [&] { return !record_->held; });
    record_->holding = false;
    record_->calls.push_back(std::string("say ") +
                             (kind == SpeechKind::kFocus ? "focus " : "event ") + text);
    if (record_->sayFails) {
      record_->sayFails = false;
      return false;
    }
    return true;
  }
  void hush() override {
    std::lock_guard lock(record_->mutex);
    record_->calls.push_back("hush");
  }
  void cut(std::uint64_t number) override {
    std::lock_guard lock(record_->mutex);
    record_->calls.push_back("cut " + std::to_string(number));
  }
  void disconnect() override {}

 private:
  std::shared_ptr<Record> record_;
};

// A clock the test moves.
struct FakeClock {
  std::shared_ptr<std::atomic<int>> millis = std::make_shared<std::atomic<int>>(5000);
  std::function<SpeechSender::Clock::time_point()> function() const {
    return [m = millis] { return SpeechSender::Clock::time_point(std::chrono::milliseconds(*m)); };
  }
};

TEST(SpeechSender, AFocusLineTakesThePlaceOfOneWaitingAndEventsAllStayInOrder) {
  auto record = std::make_shared<Record>();
  SpeechSender sender(std::make_unique<FakeService>(record));
  record->hold(true);
  sender.send("busy", SpeechKind::kEvent);
  ASSERT_TRUE(record->waitHolding());  // the thread holds "busy"; what follows waits
  sender.send("card 1", SpeechKind::kFocus);
  sender.send("card 2", SpeechKind::kFocus);
  sender.send("you play 7", SpeechKind::kEvent);
  sender.send("card 3", SpeechKind::kFocus);
  sender.send("computer plays 9", SpeechKind::kEvent);
  sender.send("computer plays 4", SpeechKind::kEvent);
  record->hold(false);
  ASSERT_TRUE(sender.waitIdle(kGenerous));
  EXPECT_EQ(record->taken(),
            (std::vector<std::string>{"connect", "say event busy", "say event you play 7",
                                      "say focus card 3", "say event computer plays 9",
                                      "say event computer plays 4"}));
}

// What the sender reported done, in the order reported.
struct DoneRecord {
  std::mutex mutex;
  std::vector<std::uint64_t> numbers;
  SpeechSender::Reports reports() {
    SpeechSender::Reports r;
    r.lineDone = [this](std::uint64_t n) {
      std::lock_guard lock(mutex);
      numbers.push_back(n);
    };
    return r;
  }
  std::vector<std::uint64_t> taken() {
    std::lock_guard lock(mutex);
    return numbers;
  }
};

// A focus line of a later frame cuts what an earlier frame said, the line being said and the
// events waiting; lines of its own frame are heard whole. Every line is reported done once.
TEST(SpeechSender, AFocusLineOfALaterFrameCutsWhatEarlierFramesSaid) {
  auto record = std::make_shared<Record>();
  DoneRecord done;
  SpeechSender sender(std::make_unique<FakeService>(record), SpeechSender::Clock::now,
                      done.reports());
  record->hold(true);
  sender.send("start screen", SpeechKind::kEvent, 1);  // number 1, being said
  ASSERT_TRUE(record->waitHolding());
  sender.send("its keys", SpeechKind::kEvent, 1);          // 2: cut while waiting
  sender.send("you play 7", SpeechKind::kEvent, 2);        // 3: an earlier frame too
  sender.send("card 2 of 7", SpeechKind::kFocus, 3);       // 4: cuts 1, 2 and 3
  sender.send("computer plays 9", SpeechKind::kEvent, 3);  // 5: after it
  record->hold(false);
  ASSERT_TRUE(sender.waitIdle(kGenerous));
  EXPECT_EQ(record->taken(),
            (std::vector<std::string>{"connect", "cut 1", "say event start screen",
                                      "say focus card 2 of 7", "say event computer plays 9"}));
  std::vector<std::uint64_t> numbers = done.taken();
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
}

// Events of one frame and the next queue behind each other; a focus line of the same frame as
// the line being said does not cut it.
TEST(SpeechSender, EventsQueueAndAFocusLineOfTheSameFrameWaits) {
  auto record = std::make_shared<Record>();
  SpeechSender sender(std::make_unique<FakeService>(record));
  record->hold(true);
  sender.send("game over", SpeechKind::kEvent, 5);
  ASSERT_TRUE(record->waitHolding());
  sender.send("you win", SpeechKind::kEvent, 6);
  sender.send("new game", SpeechKind::kFocus, 5);
  record->hold(false);
  ASSERT_TRUE(sender.waitIdle(kGenerous));
  EXPECT_EQ(record->taken(), (std::vector<std::string>{"connect", "say event game over",
                                                       "say event you win", "say focus new game"}));
}

TEST(SpeechSender, HushDropsWhatWaits) {
  auto record = std::make_shared<Record>();
  SpeechSender sender(std::make_unique<FakeService>(record));
  record->hold(true);
  sender.send("busy", SpeechKind::kEvent);
  ASSERT_TRUE(record->waitHolding());
  sender.send("dropped", SpeechKind::kEvent);
  sender.hush();
  sender.send("after", SpeechKind::kFocus);
  record->hold(false);
  ASSERT_TRUE(sender.waitIdle(kGenerous));
  // The line being said is cut as well (number 1, "busy").
  EXPECT_EQ(record->taken(), (std::vector<std::string>{"connect", "cut 1", "say event busy", "hush",
                                                       "say focus after"}));
}

TEST(SpeechSender, ConnectsAgainAtMostOnceASecondAndTellsTheProblemOnce) {
  auto record = std::make_shared<Record>();
  record->connects = false;
  FakeClock clock;
  SpeechSender sender(std::make_unique<FakeService>(record), clock.function());
  ::testing::internal::CaptureStderr();
  // Lines at these times (ms after the first); each finds no service.
  for (int at : {0, 500, 999, 1000, 1500, 2100}) {
    *clock.millis = 5000 + at;
    sender.send("line at " + std::to_string(at), SpeechKind::kEvent);
    ASSERT_TRUE(sender.waitIdle(kGenerous));
  }
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(record->taken(), (std::vector<std::string>{"connect", "connect", "connect"}))
      << "tries at 0, 1000 and 2100";
  EXPECT_EQ(sender.problem(), "no service here");
  EXPECT_EQ(told, "speech: no service here; playing on without speech\n");

  // The service comes back: the next try after a second finds it, and the problem is gone.
  {
    std::lock_guard lock(record->mutex);
    record->connects = true;
  }
  *clock.millis = 5000 + 3100;
  sender.send("back", SpeechKind::kFocus);
  ASSERT_TRUE(sender.waitIdle(kGenerous));
  EXPECT_EQ(record->taken().back(), "say focus back");
  EXPECT_EQ(sender.problem(), "");
}

TEST(SpeechSender, ABrokenConnectionIsTriedAgainASecondLater) {
  auto record = std::make_shared<Record>();
  FakeClock clock;
  SpeechSender sender(std::make_unique<FakeService>(record), clock.function());
  record->sayFails = true;
  sender.send("lost", SpeechKind::kEvent);
  ASSERT_TRUE(sender.waitIdle(kGenerous));
  *clock.millis += 400;
  sender.send("dropped", SpeechKind::kEvent);
  ASSERT_TRUE(sender.waitIdle(kGenerous));
  *clock.millis += 600;
  sender.send("heard", SpeechKind::kEvent);
  ASSERT_TRUE(sender.waitIdle(kGenerous));
  EXPECT_EQ(record->taken(),
            (std::vector<std::string>{"connect", "say event lost", "connect", "say event heard"}));
}

// A speech service that takes the connection and never says a word back.
class SilentService {
 public:
  SilentService() {
    path_ = std::string(TEST_OUTPUT_DIR) + "/silent-" + std::to_string(::getpid()) + ".sock";
    ::unlink(path_.c_str());
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path_.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listener_, 4), 0);
  }
  ~SilentService() {
    if (accepted_ >= 0) ::close(accepted_);  // lets the sender's thread go
    ::close(listener_);
    ::unlink(path_.c_str());
  }
  const std::string& path() const { return path_; }
  // Takes the connection and waits for the client's first bytes, which it never answers.
  bool takeFirstWords() {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(std::chrono::milliseconds(kGenerous).count())) != 1)
      return false;
    accepted_ = ::accept(listener_, nullptr, nullptr);
    if (accepted_ < 0) return false;
    char bytes[256];
    return ::read(accepted_, bytes, sizeof bytes) > 0;
  }

 private:
  std::string path_;
  int listener_ = -1, accepted_ = -1;
};

TEST(SpeechSender, AServiceThatNeverAnswersHoldsNoCaller) {
  SilentService service;
  // The library reads the address as it connects, on the sender's thread; it stays set.
  ::setenv("SPEECHD_ADDRESS", ("unix_socket:" + service.path()).c_str(), 1);
  auto sender = std::make_unique<SpeechSender>(
      platform::detail::dispatcherService("libspeechd.so.2", "speech-sender-test"));
  sender->send("hello", SpeechKind::kEvent);
  ASSERT_TRUE(service.takeFirstWords()) << "the library connected and spoke first";
  // The thread now waits for an answer that never comes; callers go on all the same.
  auto calls = std::async(std::launch::async, [&] {
    for (int i = 0; i < 500; ++i) {
      sender->send("card " + std::to_string(i), i % 2 ? SpeechKind::kFocus : SpeechKind::kEvent);
      if (i % 100 == 0) sender->hush();
      sender->wake();
    }
    return sender->problem();
  });
  ASSERT_EQ(calls.wait_for(kGenerous), std::future_status::ready) << "a call waited on the service";
  EXPECT_EQ(calls.get(), "") << "no answer is no failure yet";
  EXPECT_FALSE(sender->waitIdle(0ms)) << "the thread is still held by the service";
  sender.reset();  // does not wait for the thread either
}

}  // namespace

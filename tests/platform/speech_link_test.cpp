// The game's link to a real speech process, which loads a stand-in speech library the test
// steers: which lines reach the library, in which order, which cut the line being said, and when
// every line has been said to its end.
#include "platform/speech/speech_link.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::SpeechKind;
using platform::detail::SpeechLink;
using namespace std::chrono_literals;

constexpr auto kGenerous = 20s;  // a wait for the other process, never the measure of anything

class SpeechLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(TEST_OUTPUT_DIR) /
           ("speech-link-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ::setenv("CARDGAMES_SPEECH_LIBRARY", SPEECHD_STANDIN, 1);
    ::setenv("STANDIN_LOG", (dir_ / "log").c_str(), 1);
    ::setenv("STANDIN_ENDS", (dir_ / "ends").c_str(), 1);
    endThrough(0);
    link_ = std::make_unique<SpeechLink>(SPEECH_PROCESS_HOST, "speech-link-test");
    link_->connect();
    ASSERT_TRUE(logReaches({"open"}));
  }
  void TearDown() override {
    link_.reset();
    ::unsetenv("CARDGAMES_SPEECH_LIBRARY");
    std::filesystem::remove_all(dir_);
  }

  std::vector<std::string> log() const {
    std::ifstream file(dir_ / "log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }
  // Waits until the library's calls are `want` (and fails, showing them, if they never are).
  ::testing::AssertionResult logReaches(const std::vector<std::string>& want) const {
    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    while (log() != want && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(2ms);
    if (log() == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the library was called " << ::testing::PrintToString(log()) << ", not "
           << ::testing::PrintToString(want);
  }
  // Lets the library end every message up to `id`.
  void endThrough(int id) {
    const std::filesystem::path next = dir_ / "ends.next";
    std::ofstream(next) << id << '\n';
    std::filesystem::rename(next, dir_ / "ends");
  }
  ::testing::AssertionResult becomesDone() const {
    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    while (!link_->done() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(2ms);
    if (link_->done()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "lines still unsaid after the library ended them";
  }

  std::filesystem::path dir_;
  std::unique_ptr<SpeechLink> link_;
};

// Events wait for the line before them to end; a focus line of a later frame cuts the line being
// said and goes first; lines of one frame are heard whole.
TEST_F(SpeechLinkTest, FocusLinesCutAndEventLinesQueue) {
  link_->say("Start. Up and Down choose.", SpeechKind::kEvent, 1);
  link_->say("Your turn.", SpeechKind::kEvent, 1);
  ASSERT_TRUE(logReaches({"open", "say 1 Start. Up and Down choose."}));
  EXPECT_FALSE(link_->done()) << "the first line is still being said";
  link_->say("One player", SpeechKind::kFocus, 2);
  ASSERT_TRUE(
      logReaches({"open", "say 1 Start. Up and Down choose.", "cancel", "say 2 One player"}))
      << "the focus line cut the screen's line and the event waiting behind it";
  // A focus line cuts the lines of earlier frames, waiting or being said, and waits behind the
  // events of its own frame.
  link_->say("You play 7.", SpeechKind::kEvent, 3);
  link_->say("Computer plays 4.", SpeechKind::kEvent, 4);
  link_->say("8, card 2 of 7", SpeechKind::kFocus, 4);
  std::vector<std::string> want = {"open",   "say 1 Start. Up and Down choose.",
                                   "cancel", "say 2 One player",
                                   "cancel", "say 3 Computer plays 4."};
  ASSERT_TRUE(logReaches(want));
  endThrough(3);
  want.push_back("say 4 8, card 2 of 7");
  ASSERT_TRUE(logReaches(want));
  EXPECT_FALSE(link_->done()) << "the focus line is still being said";
  // Events of later frames queue behind each other.
  link_->say("Trick: 7 and 4.", SpeechKind::kEvent, 5);
  link_->say("You take 11.", SpeechKind::kEvent, 6);
  endThrough(4);
  want.push_back("say 5 Trick: 7 and 4.");
  ASSERT_TRUE(logReaches(want));
  endThrough(5);
  want.push_back("say 6 You take 11.");
  ASSERT_TRUE(logReaches(want));
  EXPECT_FALSE(link_->done());
  endThrough(6);
  EXPECT_TRUE(becomesDone());
}

// A hush (Ctrl alone, Ctrl+S off) stops the line being said and drops what was sent and not yet
// said; the rate goes to the library as set.
TEST_F(SpeechLinkTest, AHushSilencesWhatWasSentAndTheRateIsPassedOn) {
  link_->say("Game against the computer. Left and Right choose a card.", SpeechKind::kEvent, 1);
  link_->say("Your turn.", SpeechKind::kEvent, 1);
  link_->say("Scores: 0 and 0.", SpeechKind::kEvent, 2);
  ASSERT_TRUE(
      logReaches({"open", "say 1 Game against the computer. Left and Right choose a card."}));
  link_->hush();
  link_->say("Speech off", SpeechKind::kEvent, 3);
  ASSERT_TRUE(logReaches({"open", "say 1 Game against the computer. Left and Right choose a card.",
                          "cancel", "cancel", "say 2 Speech off"}));
  link_->setRate(30);
  endThrough(2);
  ASSERT_TRUE(becomesDone());
  link_->say("Faster", SpeechKind::kFocus, 4);
  EXPECT_TRUE(logReaches({"open", "say 1 Game against the computer. Left and Right choose a card.",
                          "cancel", "cancel", "say 2 Speech off", "rate 30", "say 3 Faster"}));
}

// A speech process that ends is started again on a later line, a second after the last start at
// the soonest; lines meanwhile are dropped, and nothing waits for the process.
TEST_F(SpeechLinkTest, AnEndedProcessIsStartedAgainAtMostOnceASecond) {
  link_.reset();
  std::filesystem::remove(dir_ / "log");
  auto millis = std::make_shared<std::atomic<int>>(5000);
  SpeechLink link(SPEECH_PROCESS_HOST, "speech-link-test", [millis] {
    return SpeechLink::Clock::time_point(std::chrono::milliseconds(*millis));
  });
  link.connect();
  ASSERT_TRUE(logReaches({"open"}));
  const pid_t first = link.processId();
  ASSERT_GT(first, 0);
  ASSERT_EQ(::kill(first, SIGKILL), 0);
  // Waits until every thread of it has ended and its sockets are closed, leaving it for the
  // link to reap.
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(first), &info, WEXITED | WNOWAIT), 0);
  for (int at : {0, 500, 999}) {
    *millis = 5000 + at;
    link.say("lost at " + std::to_string(at), SpeechKind::kEvent, 1);
    EXPECT_EQ(link.processId(), -1) << "started again " << at << " ms after the last start";
    EXPECT_TRUE(link.done()) << "no process: nothing can tell";
  }
  *millis = 6000;
  link.say("back", SpeechKind::kEvent, 2);
  EXPECT_GT(link.processId(), 0);
  EXPECT_NE(link.processId(), first);
  link.connect();
  EXPECT_TRUE(logReaches({"open", "open", "say 1 back"}));
}

}  // namespace

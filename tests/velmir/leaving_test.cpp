// The ways out through the real frames: Escape and a close request from every screen. During a
// game they lead back to the start screen; on the start screen they end the program with 0.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <tuple>

#include "platform/process.h"
#include "tests/velmir/headless.h"
#include "velmir/globals.h"

namespace velmir::test {
namespace {

enum class Way { kEscape, kClose };
[[maybe_unused]] void PrintTo(Way way, std::ostream* os) {
  *os << (way == Way::kEscape ? "Escape" : "close request");
}

class ScreensTest : public HeadlessTest {
 protected:
  // Brings the program to screen s by frame 5.
  void ReachScreen(int s) {
    if (s == kOnePlayerGame) ClickAt(1, kOnePlayerButton);
    if (s == kTwoPlayerGame || s == kGameOver) ClickAt(1, kTwoPlayerButton);
    if (s == kGameOver) {
      At(3, [] { plrs[2].crd.fill(nullptr); });  // an empty hand ends the game
    }
  }
};

class LeavingTest : public ScreensTest, public ::testing::WithParamInterface<std::tuple<int, Way>> {
 protected:
  void Leave(Way way) {
    if (way == Way::kEscape) {
      session.tapKey(27);
    } else {
      session.requestClose();
    }
  }
};

TEST_P(LeavingTest, GamesReturnToStartAndStartEnds) {
  const int screen = std::get<0>(GetParam());
  const Way way = std::get<1>(GetParam());
  ReachScreen(screen);
  At(5, [&, screen] {
    ASSERT_EQ(scr, screen);
    Leave(way);
  });
  if (screen != kStartScreen) {
    At(6, [&] {
      EXPECT_EQ(scr, kStartScreen);
      for (int i : {kOnePlayer, kTwoPlayer, kExit, kEmblem}) EXPECT_EQ(objs[i]->a, 1.0f) << i;
      for (int i : {kLeft, kRight}) EXPECT_EQ(objs[i]->a, 0.0f) << i;
      for (int i = 15; i <= kCardCount; ++i) EXPECT_EQ(objs[i]->a, 0.0f) << "card " << i;
    });
    // The program goes on; the same way out now ends it.
    At(8, [&] { Leave(way); });
  }
  const int endFrame = screen == kStartScreen ? 5 : 8;
  EXPECT_EQ(RunToEnd(endFrame + 3), 0);
  EXPECT_EQ(session.framesShown(), endFrame) << "it ends within the next frame";
}

std::string LeavingName(const ::testing::TestParamInfo<std::tuple<int, Way>>& info) {
  static const char* const kScreens[] = {"Start", "OnePlayer", "TwoPlayer", "GameOver"};
  const auto [screen, way] = info.param;
  return std::string(kScreens[screen]) + (way == Way::kEscape ? "Escape" : "Close");
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeavingTest,
                         ::testing::Combine(::testing::Values(kStartScreen, kOnePlayerGame,
                                                              kTwoPlayerGame, kGameOver),
                                            ::testing::Values(Way::kEscape, Way::kClose)),
                         LeavingName);

// A stop signal is no Escape: from any screen it ends the program before the next frame shows,
// with the status a shell shows for that signal.
class StopSignalTest : public ScreensTest,
                       public ::testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], nullptr, &before_[i]);
    platform::catchStopSignals();
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &before_[i], nullptr);
    ScreensTest::TearDown();
  }

 private:
  static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction before_[3]{};
};

TEST_P(StopSignalTest, EndsFromEveryScreen) {
  const int screen = std::get<0>(GetParam()), signal = std::get<1>(GetParam());
  ReachScreen(screen);
  At(5, [&, screen, signal] {
    ASSERT_EQ(scr, screen);
    std::raise(signal);
  });
  EXPECT_EQ(RunToEnd(8), 128 + signal);
  EXPECT_EQ(session.framesShown(), 5);
}

std::string StopSignalName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
  static const char* const kScreens[] = {"Start", "OnePlayer", "TwoPlayer", "GameOver"};
  const auto [screen, signal] = info.param;
  return std::string(kScreens[screen]) + (signal == SIGINT    ? "Interrupt"
                                          : signal == SIGTERM ? "Terminate"
                                                              : "HangUp");
}

INSTANTIATE_TEST_SUITE_P(Leaving, StopSignalTest,
                         ::testing::Combine(::testing::Values(kStartScreen, kOnePlayerGame,
                                                              kTwoPlayerGame, kGameOver),
                                            ::testing::Values(SIGINT, SIGTERM, SIGHUP)),
                         StopSignalName);

TEST_F(HeadlessTest, AbandonedGameIsNotResumed) {
  ClickAt(1, kTwoPlayerButton);
  ClickAt(3, HandPlace(1, 2));
  At(5, [this] {
    ASSERT_EQ(cnt[1], 1);
    session.tapKey(27);
  });
  ClickAt(7, kTwoPlayerButton);
  At(9, [] {
    EXPECT_EQ(scr, kTwoPlayerGame);
    EXPECT_EQ(cnt[1], 0);
    EXPECT_EQ(objs[2]->a, 1.0f) << "the card played before is back in the fresh hand";
    EXPECT_EQ(plrs[1].crd[2], objs[2]);
  });
  RunTo(9);
}

}  // namespace
}  // namespace velmir::test

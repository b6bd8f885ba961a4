// A broken connection to the display ends the program as a stop signal would: the game's
// leaving work first (it may still poll input and draw, which reach nothing), then one line and
// status 1. A stop signal that comes with the loss ends it as that signal would.
#include <csignal>
#include <ostream>
#include <string>

#include "headless_fixture.h"
#include "platform/input.h"
#include "platform/process.h"
#include "tests/support/case_name.h"

namespace {

using platform_test::HeadlessTest;

int leavingWorkRuns = 0;

void leavingWork() {
  ++leavingWorkRuns;
  platform::keyHits(27);
  platform::drawRectangle(1, 1, 4, 4);
  platform::flipFrame(-1);
}

TEST_F(HeadlessTest, ALostDisplayEndsTheProgramAfterItsLeavingWork) {
  leavingWorkRuns = 0;
  platform::atStopSignal(leavingWork);
  const int shown = session_->framesShown();
  const int status = session_->run([this] { session_->loseDisplay(); });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(session_->endMessage(), "the display was lost");
  EXPECT_EQ(leavingWorkRuns, 1);
  EXPECT_EQ(session_->framesShown(), shown) << "nothing more goes to the display";
}

// A logout takes the display away and sends a hang-up at once: the leaving work runs once,
// whichever is noticed first, and the program ends as the signal would end it.
struct LogoutCase {
  const char* name;
  bool signalFirst;       // the signal is caught before the loss is noticed
  bool lostWhileLeaving;  // the loss is noticed inside the leaving work of the signal
};
[[maybe_unused]] void PrintTo(const LogoutCase& c, std::ostream* os) {
  *os << c.name;
}

class LogoutTest : public HeadlessTest, public ::testing::WithParamInterface<LogoutCase> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    sigaction(SIGHUP, nullptr, &before_);
    platform::catchStopSignals();
  }
  void TearDown() override {
    sigaction(SIGHUP, &before_, nullptr);
    HeadlessTest::TearDown();
  }

 private:
  struct sigaction before_ {};
};

platform::testing::HeadlessSession* losing = nullptr;

void leavingWorkThatLosesTheDisplay() {
  ++leavingWorkRuns;
  losing->loseDisplay();
}

TEST_P(LogoutTest, TheLeavingWorkRunsOnceAndTheSignalEndsTheProgram) {
  const LogoutCase& c = GetParam();
  leavingWorkRuns = 0;
  losing = session_.get();
  platform::atStopSignal(c.lostWhileLeaving ? leavingWorkThatLosesTheDisplay : leavingWork);
  const int status = session_->run([&] {
    std::raise(SIGHUP);
    if (c.signalFirst) platform::keyHits(27);  // a query acts on the signal
    session_->loseDisplay();
  });
  EXPECT_EQ(status, 128 + SIGHUP);
  EXPECT_EQ(session_->endMessage(), "");
  EXPECT_EQ(leavingWorkRuns, 1);
}

INSTANTIATE_TEST_SUITE_P(Logout, LogoutTest,
                         ::testing::Values(LogoutCase{"LossNoticedFirst", false, false},
                                           LogoutCase{"SignalFirstLostWhileLeaving", true, true}),
                         support::caseName);

}  // namespace

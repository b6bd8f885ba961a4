// A stop signal (interrupt, terminate, hang-up) ends the program at its next input query, after
// saving the record exactly as leaving from the menu does, whatever screen shows.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/support/case_name.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/globals.h"

namespace zinko_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct StopCase {
  const char* name;
  int signal;
  Screen at;  // where the signal comes
};
[[maybe_unused]] void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

// The program's stop signals are caught for the test and given back afterwards.
class StopSignalTest : public ZinkoSessionTest, public ::testing::WithParamInterface<StopCase> {
 protected:
  void SetUp() override {
    ZinkoSessionTest::SetUp();
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], nullptr, &before_[i]);
    platform::catchStopSignals();
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &before_[i], nullptr);
    ZinkoSessionTest::TearDown();
  }

 private:
  static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction before_[3]{};
};

TEST_P(StopSignalTest, SavesTheNewRecordAndEnds) {
  const StopCase& c = GetParam();
  writeRecordFile({0x10, 0, 0, 0});
  Script script(session);
  script.waitForScreen(Screen::kMenu).speedGameFromMenu(kGameOf350).check([] {
    EXPECT_EQ(zinko::record, 350);
  });
  if (c.at == Screen::kMemory) script.click(kMemoryZone).waitForScreen(Screen::kMemory);
  if (c.at == Screen::kSpeed) script.click(kSpeedZone).waitForScreen(Screen::kSpeed).frames(3);
  int raisedAt = 0;
  script.check([&] {
    raisedAt = session.framesShown();
    std::raise(c.signal);
  });

  EXPECT_EQ(runProgram(script), 128 + c.signal);
  EXPECT_EQ(session.framesShown(), raisedAt) << "no frame is shown after the signal";
  EXPECT_EQ(readRecordFile(), (Bytes{0x5E, 0x01, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopCase{"InterruptInMemory", SIGINT, Screen::kMemory},
                                           StopCase{"TerminateInMemory", SIGTERM, Screen::kMemory},
                                           StopCase{"HangUpInMemory", SIGHUP, Screen::kMemory},
                                           StopCase{"TerminateInSpeed", SIGTERM, Screen::kSpeed},
                                           StopCase{"InterruptOnTheMenu", SIGINT, Screen::kMenu}),
                         support::caseName);

}  // namespace
}  // namespace zinko_test

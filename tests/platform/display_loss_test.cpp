// A broken connection to the display ends the program as a stop signal would: the game's
// leaving work first (it may still poll input and draw, which reach nothing), then one line and
// status 1.
#include "headless_fixture.h"
#include "platform/input.h"
#include "platform/process.h"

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

}  // namespace

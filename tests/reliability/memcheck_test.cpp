// Short scripted runs of both games through the headless session, meant to run under
// valgrind's memcheck: every screen gets clicks and the program ends normally, so memcheck sees
// start-up, play and the end of each game.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/reliability/tours.h"
#include "tests/velmir/headless.h"
#include "tests/zinko/zinko_session.h"
#include "velmir/game.h"
#include "zinko/game.h"

namespace reliability {
namespace {

// Far more than either tour needs; a run that gets stuck ends here.
constexpr int kFrameLimit = 1500;

using VelmirMemcheckRun = velmir::test::HeadlessTest;

TEST_F(VelmirMemcheckRun, ShortTourEndsNormally) {
  VelmirTour tour(session, /*leaveAfter=*/30);
  session.setFrameHook([&](int frame) {
    if (frame > kFrameLimit) {
      ADD_FAILURE() << "the tour did not end within " << kFrameLimit << " frames";
      session.stop();
    }
    tour.onFrame(frame);
  });
  EXPECT_EQ(session.run(velmir::Main), 0);
  session.setFrameHook(nullptr);
  EXPECT_TRUE(tour.leaving());
  EXPECT_GE(tour.cardsPlayed(), 30);
  std::printf("velmir: %d frames, %d cards played\n", session.framesShown(), tour.cardsPlayed());
}

using ZinkoMemcheckRun = zinko_test::ZinkoSessionTest;

TEST_F(ZinkoMemcheckRun, ShortTourEndsNormally) {
  ZinkoTour tour(session);
  session.setFrameHook([&](int frame) {
    if (frame > kFrameLimit) {
      ADD_FAILURE() << "the tour did not end within " << kFrameLimit << " frames";
      session.stop();
    }
    tour.onFrame(frame);
  });
  EXPECT_EQ(session.run(zinko::Main), 0);
  session.setFrameHook(nullptr);
  EXPECT_TRUE(tour.leaving());
  EXPECT_GE(tour.triplesTaken(), 1);
  std::printf("zinko: %d frames, %d triples, %d rounds\n", session.framesShown(),
              tour.triplesTaken(), tour.roundsPlayed());
}

}  // namespace
}  // namespace reliability

// Short scripted runs of both games through the headless session, meant to run under
// valgrind's memcheck: every screen gets clicks and the program ends normally, so memcheck sees
// start-up, play and the end of each game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/input.h"
#include "tests/reliability/tours.h"
#include "tests/velmir/headless.h"
#include "tests/zinko/zinko_session.h"
#include "velmir/game.h"
#include "zinko/game.h"

namespace reliability {
namespace {

// Far more than either tour needs; a run that gets stuck ends here.
constexpr int kFrameLimit = 1500;

// Under valgrind a loaded machine may take many minutes over a tour. Past this many seconds of
// wall-clock time (MEMCHECK_SECONDS from the environment when set) the tour is cut short: Escape
// until the program ends, so that it still ends normally and memcheck still sees the whole end.
int TourSeconds() {
  if (const char* value = std::getenv("MEMCHECK_SECONDS")) {
    const int seconds = std::atoi(value);
    if (seconds > 0) return seconds;
  }
  return 300;
}

// The frame hook of a tour with both limits: the tour's own frames until its time is up, then
// Escape every few frames.
template <typename Tour>
class BoundedTour {
 public:
  BoundedTour(platform::testing::HeadlessSession& session, Tour& tour)
      : session_(session), tour_(tour), start_(std::chrono::steady_clock::now()) {}

  void onFrame(int frame) {
    if (frame > kFrameLimit) {
      ADD_FAILURE() << "the tour did not end within " << kFrameLimit << " frames";
      session_.stop();
      return;
    }
    if (!cut_ && std::chrono::steady_clock::now() - start_ > std::chrono::seconds(TourSeconds()))
      cut_ = frame;
    if (!cut_) {
      tour_.onFrame(frame);
    } else if ((frame - cut_) % 5 == 0) {
      session_.tapKey(platform::kKeyEscape);
    }
  }

  // 0 when the tour ran to its end, else the frame at which it was cut short.
  int cutAt() const { return cut_; }

 private:
  platform::testing::HeadlessSession& session_;
  Tour& tour_;
  std::chrono::steady_clock::time_point start_;
  int cut_ = 0;
};

using VelmirMemcheckRun = velmir::test::HeadlessTest;

TEST_F(VelmirMemcheckRun, ShortTourEndsNormally) {
  VelmirTour tour(session, /*leaveAfter=*/30);
  BoundedTour bounded(session, tour);
  session.setFrameHook([&](int frame) { bounded.onFrame(frame); });
  EXPECT_EQ(session.run(velmir::Main), 0);
  session.setFrameHook(nullptr);
  if (!bounded.cutAt()) {
    EXPECT_TRUE(tour.leaving());
    EXPECT_GE(tour.cardsPlayed(), 30);
  }
  std::printf("velmir: %d frames, %d cards played%s\n", session.framesShown(), tour.cardsPlayed(),
              bounded.cutAt() ? " (cut short by the time limit)" : "");
}

using ZinkoMemcheckRun = zinko_test::ZinkoSessionTest;

TEST_F(ZinkoMemcheckRun, ShortTourEndsNormally) {
  ZinkoTour tour(session);
  BoundedTour bounded(session, tour);
  session.setFrameHook([&](int frame) { bounded.onFrame(frame); });
  EXPECT_EQ(session.run(zinko::Main), 0);
  session.setFrameHook(nullptr);
  if (!bounded.cutAt()) {
    EXPECT_TRUE(tour.leaving());
    EXPECT_GE(tour.triplesTaken(), 1);
  }
  std::printf("zinko: %d frames, %d triples, %d rounds%s\n", session.framesShown(),
              tour.triplesTaken(), tour.roundsPlayed(),
              bounded.cutAt() ? " (cut short by the time limit)" : "");
}

}  // namespace
}  // namespace reliability

// Still screens sleep through frames: the same input, with sleeping on and off, shows the same
// frames at the same frame numbers and leaves the same state, and the sleeping run does sleep.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/input.h"
#include "tests/support/asleep_against_awake.h"
#include "tests/support/case_name.h"
#include "tests/support/shown_pictures.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/globals.h"

namespace zinko_test {
namespace {

// What a run showed and left.
struct Outcome {
  support::StillRun run;
  int status = 0;
  int framesShown = 0;
  int record = 0, lastTotal = 0, attempts = 0;
  std::vector<int> angles;  // every card's flip angle and target
};

struct ScreenCase {
  std::string name;
  std::function<void(Script&)> play;
  int clockStart = platform::testing::kDefaultClockStart;
};

class SleepTest : public support::AsleepAgainstAwake<ZinkoSessionTest>,
                  public ::testing::WithParamInterface<ScreenCase> {
 protected:
  Outcome play() {
    Outcome out;
    session.setClock(GetParam().clockStart);
    support::ShownPictures pictures(session);
    everyFrame = [&pictures](int frame) { pictures.note(frame); };
    Script script(session);
    GetParam().play(script);
    out.status = runProgram(script, 6000);
    out.framesShown = session.framesShown();
    out.record = zinko::record;
    out.lastTotal = zinko::lastTotal;
    out.attempts = zinko::attempts;
    for (const zinko::Knt& card : zinko::deck) {
      out.angles.push_back(card.r);
      out.angles.push_back(card.rt);
    }
    out.run = stillRun(pictures);
    everyFrame = nullptr;
    return out;
  }
};

TEST_P(SleepTest, ShowsTheSameFramesAndEndsTheSameAsAnAwakeRun) {
  const auto [awake, asleep] = awakeThenAsleep([this] { return play(); });

  support::expectSameAsAwake(awake.run, asleep.run);
  // Much of each script is still screens: the sleeping run must have slept through them.
  EXPECT_GT(asleep.run.slept, asleep.framesShown / 3) << "frames slept of " << asleep.framesShown;
  EXPECT_EQ(asleep.status, awake.status);
  EXPECT_EQ(asleep.framesShown, awake.framesShown);
  EXPECT_EQ(asleep.record, awake.record);
  EXPECT_EQ(asleep.lastTotal, awake.lastTotal);
  EXPECT_EQ(asleep.attempts, awake.attempts);
  EXPECT_EQ(asleep.angles, awake.angles);
}

// A pad plugged in, the mode of `zone` opened for `before` frames, then the D-pad held right for
// `held` frames with the desktop's key repeat stepping every `repeatMillis`; then back to the
// menu and out.
void holdPadRight(Script& s, Point zone, int before, int held, int repeatMillis) {
  HeadlessSession& session = s.session();
  s.then([&session, repeatMillis] {
    EXPECT_TRUE(session.plugInPad()) << "SDL made no virtual pad";
    session.setKeyRepeat(500, repeatMillis);
    return Script::kNextFrame;
  });
  s.click(zone).frames(before);
  s.then([&session] {
    session.pressPadButton(HeadlessSession::PadButton::kDpadRight);
    return Script::kNextFrame;
  });
  s.frames(held).then([&session] {
    session.releasePadButton(HeadlessSession::PadButton::kDpadRight);
    return Script::kNextFrame;
  });
  s.frames(60).escape().frames(30).escape();
}

const ScreenCase kScreens[] = {
    {"Menu",
     [](Script& s) {
       s.frames(40).key(platform::kKeyDown).frames(40).key(platform::kKeyUp).frames(40);
       s.key(platform::kKeyF1).frames(60).key(platform::kKeyF1).frames(40).escape();
     }},
    {"Memory",
     [](Script& s) {
       s.click(kMemoryZone).frames(90);
       for (int i = 0; i < 3; ++i) s.click(cellCentre(2 * i, 3)).frames(80);
       s.click(cellCentre(8, 8)).frames(90);  // judges the three
       s.key(platform::kKeyRight).frames(30).key(platform::kKeyEnter).frames(80);
       s.escape().frames(30).escape();
     }},
    {"Speed",
     [](Script& s) {
       s.click(kSpeedZone).frames(120);  // the points fall while the player thinks
       s.click(offerCentre(1)).frames(60).click(offerCentre(0)).frames(90);
       s.key('3').frames(60).key(platform::kKeyEnter).frames(45);
       s.escape().frames(30).escape();
     }},
    {"MemoryPadHeld",
     [](Script& s) {
       // A held D-pad direction walks the ring over the grid at the desktop's key repeat, a
       // sleeping screen too: each step is a due time.
       holdPadRight(s, kMemoryZone, 90, 77, 33);
     }},
    {"SpeedRightPick",
     [](Script& s) {
       // After the right card is picked, the other three turn away to their end, every frame of
       // it drawn, though nothing else moves; the next click ends the round.
       auto picked = std::make_shared<int>(-1);
       s.click(kSpeedZone).frames(60).then([picked] {
         *picked = completingPosition();
         return Script::kNext;
       });
       s.clickWith([picked] { return offerCentre(*picked); }).frames(60);
       s.check([&s, picked] {
         const Frame& frame = s.session().grabFrame();
         for (int position = 0; position < 4; ++position) {
           const Point centre = offerCentre(position);
           EXPECT_EQ(isBlack(frame.at(centre.x - 45, centre.y - 45)), position != *picked)
               << "offered card " << position << ", the picked one " << *picked;
         }
       });
       s.click({5, 390}).frames(60).escape().frames(30).escape();
     }},
    {"SpeedAfterHelp",
     [](Script& s) {
       // Help holds the round's clock: after it the game's clock runs behind the machine's. Not
       // among the timed screens below: in the window system's wait, help's page answers its
       // closing key at once, a frame before an awake page does, and the round goes on a frame
       // later on the game's clock.
       s.click(kSpeedZone).frames(30).key(platform::kKeyF1).frames(90).key(platform::kKeyF1);
       s.frames(300).escape().frames(30).escape();
     }},
};

// Screens that sleep until a time: a still Zinko-Speed round, whose points fall on frames of the
// pace, and a held pad direction on it, whose steps come at the desktop's key repeat.
const ScreenCase kTimedScreens[] = {
    {"SpeedLeftStill",
     [](Script& s) {
       // Ten seconds of a round nobody touches: every point falls on a frame of the pace.
       s.click(kSpeedZone).frames(600).escape().frames(30).escape();
     }},
    {"SpeedPadHeld", [](Script& s) { holdPadRight(s, kSpeedZone, 60, 120, 47); }},
};

INSTANTIATE_TEST_SUITE_P(Screens, SleepTest, ::testing::ValuesIn(kScreens), support::caseName);
INSTANTIATE_TEST_SUITE_P(TimedScreens, SleepTest, ::testing::ValuesIn(kTimedScreens),
                         support::caseName);

// The timed screens sleeping as a player's run does: in the window system's wait, woken on time,
// and 4 ms late as on a loaded machine. A due time wakes the frame that reaches it, whenever the
// wait ends. The one difference from an awake run is the menu's Escape at the end: a screen that
// waits for input alone answers it at once, where an awake one answers at its next frame.
class SleepInTheWaitTest : public SleepTest {};

TEST_P(SleepInTheWaitTest, ShowsTheSameFramesAsAnAwakeRun) {
  for (const int late : {0, 4000}) {
    SCOPED_TRACE("woken " + std::to_string(late) + " us late");
    const auto [awake, asleep] = awakeThenAsleep([this] { return play(); }, late);

    EXPECT_TRUE(support::sameFrameByFrame(asleep.run.shown, awake.run.shown));
    EXPECT_GT(asleep.run.slept, asleep.framesShown / 3) << "frames slept of " << asleep.framesShown;
    EXPECT_EQ(asleep.framesShown, awake.framesShown);
    EXPECT_EQ(asleep.status, awake.status);
    EXPECT_EQ(asleep.lastTotal, awake.lastTotal);
    EXPECT_EQ(asleep.angles, awake.angles);
    const int ahead = platform::millisecondsBetween(asleep.run.clock, awake.run.clock);
    EXPECT_TRUE(ahead >= 0 && ahead <= 17)
        << "the sleeping run's clock ended " << ahead << " ms before the awake run's";
    TearDown();
    session.restart();
    SetUp();
  }
}

INSTANTIATE_TEST_SUITE_P(TimedScreens, SleepInTheWaitTest, ::testing::ValuesIn(kTimedScreens),
                         support::caseName);

// A still Zinko-Speed round across the clock's wrap. A point falls about every 117 ms: starts 15
// ms apart put some point's due time within a frame before the wrap, and others just after it.
std::vector<ScreenCase> wrapCases() {
  std::vector<ScreenCase> cases;
  for (int k = 0; k < 8; ++k) {
    cases.push_back(
        {"SpeedLeftStillAcrossTheWrap" + std::to_string(k),
         [](Script& s) { s.click(kSpeedZone).frames(200).escape().frames(30).escape(); },
         INT_MAX - 2000 - 15 * k});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Wrap, SleepTest, ::testing::ValuesIn(wrapCases()), support::caseName);
INSTANTIATE_TEST_SUITE_P(Wrap, SleepInTheWaitTest, ::testing::ValuesIn(wrapCases()),
                         support::caseName);

}  // namespace
}  // namespace zinko_test

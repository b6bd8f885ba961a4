// speechDone() in a headless session: lines end at once unless the test holds them, a held
// line keeps speech going until the test ends it, and speech turned off is done at once.
#include <gtest/gtest.h>

#include "headless_fixture.h"
#include "platform/speech.h"

namespace {

using platform::SpeechKind;

// Turns speech on for each test, since a line said with speech off is dropped and would leave
// nothing to hold or finish.
class SpokenToEndTest : public platform_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    platform::setSpeechOn(true);
  }
  // Speech goes off while the session still exists, before the base ends it.
  void TearDown() override {
    platform::setSpeechOn(false);
    HeadlessTest::TearDown();
  }
};

TEST_F(SpokenToEndTest, LinesEndAtOnceUnlessHeld) {
  EXPECT_TRUE(platform::speechDone()) << "nothing said yet";
  platform::say("Round 1 of 10", SpeechKind::kEvent);
  EXPECT_TRUE(platform::speechDone()) << "by default a line ends as it is said";

  session_->holdSpeech(true);
  EXPECT_TRUE(platform::speechDone()) << "holding alone says nothing";
  // The hold stays on across both passes; finishSpeech() ends the lines but does not release it,
  // so the second pass finds its line held again.
  for (SpeechKind kind : {SpeechKind::kEvent, SpeechKind::kFocus}) {
    platform::say("a line", kind);
    EXPECT_FALSE(platform::speechDone()) << "a held line is being spoken";
    platform::say("another", SpeechKind::kEvent);
    // One call ends both lines said in this pass, not just the older one.
    session_->finishSpeech();
    EXPECT_TRUE(platform::speechDone()) << "finishing ends every line said";
  }
  platform::say("", SpeechKind::kEvent);
  EXPECT_TRUE(platform::speechDone()) << "an empty text says nothing";
}

TEST_F(SpokenToEndTest, SpeechOffIsDone) {
  session_->holdSpeech(true);
  platform::say("a long line", SpeechKind::kEvent);
  ASSERT_FALSE(platform::speechDone());
  platform::setSpeechOn(false);
  EXPECT_TRUE(platform::speechDone()) << "speech off has nothing being said";
  platform::setSpeechOn(true);
  EXPECT_TRUE(platform::speechDone()) << "turned off, what was being said was cut";
  platform::setSpeechOn(false);
  // The hold is still on here, but a line said with speech off is not begun, so there is nothing
  // to wait for.
  platform::say("not said", SpeechKind::kEvent);
  EXPECT_TRUE(platform::speechDone());
}

// Releasing does two things: it ends the line being held, and lines said afterwards end at once
// again.
TEST_F(SpokenToEndTest, ReleasingTheHoldEndsWhatWasBeingSpoken) {
  session_->holdSpeech(true);
  platform::say("a line", SpeechKind::kEvent);
  session_->holdSpeech(false);
  EXPECT_TRUE(platform::speechDone());
  platform::say("a line", SpeechKind::kEvent);
  EXPECT_TRUE(platform::speechDone());
}

}  // namespace

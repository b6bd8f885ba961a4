// Help by ear in a headless session: a page with a spoken form is read in it while the drawn
// page keeps its own lines, and closing help stops the reading and says the page's closing line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/help.h"
#include "platform/input.h"
#include "platform/speech.h"
#include "platform/testing/session.h"

namespace platform::testing {
void PrintTo(const SpokenLine& line, std::ostream* out);  // in speech_test.cpp
}  // namespace platform::testing

namespace {

using namespace platform;
using platform::testing::DrawCall;
using platform::testing::SpokenLine;
using platform::testing::takeHushes;
using platform::testing::takeSpoken;

HelpPage Page() {
  HelpPage page;
  page.title = "Rules";
  page.lines = {"sum/score", "<- or ->"};
  page.spoken = {"The boxes show the sums.", "Arrows scroll."};
  page.closedLine = "Card 3";
  return page;
}

// A window large enough for the whole page, unwrapped.
class HelpReading : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = std::make_unique<platform::testing::HeadlessSession>();
    openGraphicsWindow(640, 480, 0, 60, 0);
  }
  void TearDown() override {
    setSpeechOn(false);
    session_.reset();
  }

  // Opens help, and closes it with F1 once it has shown two frames; returns the texts drawn
  // while it showed.
  std::vector<std::string> OpenAndClose() {
    takeSpoken();
    takeHushes();
    std::vector<std::string> drawn;
    session_->tapKey(kKeyF1);
    int helpFrames = 0;
    session_->setFrameHook([&](int) {
      if (!helpShown()) return;
      for (const DrawCall& call : session_->drawnCalls())
        if (call.kind == DrawCall::Kind::kText) drawn.push_back(call.text);
      if (++helpFrames == 2) session_->tapKey(kKeyF1);
    });
    flipFrame(-1);
    session_->setFrameHook(nullptr);
    EXPECT_EQ(helpFrames, 3) << "help opened and closed (the closing key is seen a frame later)";
    return drawn;
  }

  std::unique_ptr<platform::testing::HeadlessSession> session_;
};

TEST_F(HelpReading, TheSpokenFormIsReadAndTheDrawnPageKeepsItsLines) {
  setHelp(Page);
  setSpeechOn(true);
  const std::vector<std::string> drawn = OpenAndClose();
  const std::vector<SpokenLine> said = takeSpoken();
  ASSERT_GE(said.size(), 3u);
  EXPECT_EQ(std::vector<SpokenLine>(said.begin(), said.begin() + 3),
            (std::vector<SpokenLine>{{"Rules", SpeechKind::kEvent},
                                     {"The boxes show the sums.", SpeechKind::kEvent},
                                     {"Arrows scroll.", SpeechKind::kEvent}}));
  for (const char* line : {"sum/score", "<- or ->"})
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), line), drawn.end()) << line << " drawn";
  for (const char* line : {"The boxes show the sums.", "Arrows scroll."})
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), line), drawn.end()) << line << " not drawn";
}

// Closing stops the page's reading first, then says where the game is; with speech off
// neither happens.
TEST_F(HelpReading, ClosingStopsTheReadingAndSaysTheClosingLine) {
  setHelp(Page);
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "speech on" : "speech off");
    setSpeechOn(on);
    OpenAndClose();
    const std::vector<SpokenLine> said = takeSpoken();
    EXPECT_EQ(takeHushes(), on ? 1 : 0);
    if (on) {
      ASSERT_FALSE(said.empty());
      EXPECT_EQ(said.back(), (SpokenLine{"Card 3", SpeechKind::kFocus}));
      EXPECT_EQ(said.size(), 4u) << "the page's three lines, then the closing line";
    } else {
      EXPECT_TRUE(said.empty());
    }
  }
}

// A page without a spoken form is read by its drawn lines, as before.
TEST_F(HelpReading, APageWithoutASpokenFormIsReadByItsLines) {
  setHelp([] {
    HelpPage page = Page();
    page.spoken.clear();
    return page;
  });
  setSpeechOn(true);
  OpenAndClose();
  const std::vector<SpokenLine> said = takeSpoken();
  ASSERT_GE(said.size(), 3u);
  EXPECT_EQ(said[1].text, "sum/score");
  EXPECT_EQ(said[2].text, "<- or ->");
}

}  // namespace

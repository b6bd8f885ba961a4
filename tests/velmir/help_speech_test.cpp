// Velmir's help by ear through the real frames: on each screen the page is read as whole
// sentences in plain words while the drawn page keeps its own lines, and closing help stops the
// reading and says where the focus is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/help.h"
#include "platform/input.h"
#include "platform/speech.h"
#include "platform/testing/session.h"
#include "tests/support/case_name.h"
#include "tests/support/spoken_lines.h"
#include "tests/velmir/headless.h"
#include "velmir/globals.h"

namespace velmir::test {
namespace {

using platform::kKeyEnter;
using platform::kKeyF1;
using platform::kKeyRight;
using platform::testing::DrawCall;
using platform::testing::SpokenLine;

enum class Screen { kStart, kGame, kGameOver };

struct HelpCase {
  const char* name;
  Screen screen;
  std::vector<std::string> drawn;  // lines of the drawn page, signs and all
  std::string closed;              // said as help closes
};
PRINT_CASE_BY_NAME(HelpCase)

class HelpBySpeech : public support::WithSpeech<HeadlessTest>,
                     public ::testing::WithParamInterface<HelpCase> {};

const std::vector<std::string> kSpeechKeys = {
    "F1 or the pad's Back shows this help, F11 fills the screen, and Control with S turns speech "
    "on or off.",
    "Control alone stops the speaking, R says the last line again, and Page Up and Page Down make "
    "speech faster and slower."};

TEST_P(HelpBySpeech, IsReadInSentencesAndClosingSaysTheFocus) {
  const HelpCase& c = GetParam();
  int open = 4;
  if (c.screen != Screen::kStart) {
    ClickAt(1, kTwoPlayerButton);
    if (c.screen == Screen::kGameOver) {
      // Seat 1 keeps one card, shows the focus on it and plays it, which ends the game.
      At(3, [] {
        for (int s = 2; s <= 110; ++s) plrs[1].crd[s] = nullptr;
      });
      open = Keys(4, {kKeyRight, kKeyEnter}) + 2;
    } else {
      open = Keys(4, {kKeyRight});
    }
  }
  std::vector<std::string> said, drawn;
  At(open, [this] {
    platform::testing::takeSpoken();
    platform::testing::takeHushes();
    session.tapKey(kKeyF1);
  });
  // Help's own frames count on: its second frame is read, then F1 closes it.
  At(open + 2, [this, &said, &drawn] {
    ASSERT_TRUE(platform::helpShown());
    for (const SpokenLine& line : platform::testing::takeSpoken()) said.push_back(line.text);
    for (const DrawCall& call : session.drawnCalls())
      if (call.kind == DrawCall::Kind::kText) drawn.push_back(call.text);
    session.tapKey(kKeyF1);
  });
  std::vector<SpokenLine> closing;
  int hushes = -1;
  At(open + 5, [&closing, &hushes] {
    EXPECT_FALSE(platform::helpShown());
    closing = platform::testing::takeSpoken();
    hushes = platform::testing::takeHushes();
  });
  RunTo(open + 5);

  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.front(), "Velmir");
  for (std::size_t i = 1; i < said.size(); ++i) {
    const std::string& s = said[i];
    SCOPED_TRACE(s);
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(s.front()))) << "starts a sentence";
    EXPECT_TRUE(s.back() == '.' || s.back() == ':') << "ends a sentence";
    for (const char* sign : {"<-", "->", "/", "+", "PL", "1Pl", "2Pl", "(", "  "})
      EXPECT_EQ(s.find(sign), std::string::npos) << "\"" << sign << "\" said";
  }
  for (const std::string& keys : kSpeechKeys)
    EXPECT_NE(std::find(said.begin(), said.end(), keys), said.end()) << keys;
  for (const std::string& line : c.drawn)
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), line), drawn.end()) << line << " drawn";
  EXPECT_EQ(hushes, 1) << "closing stopped the reading";
  EXPECT_EQ(closing, std::vector<SpokenLine>{support::focus(c.closed)}) << support::shown(closing);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HelpBySpeech,
    ::testing::Values(
        HelpCase{"Start",
                 Screen::kStart,
                 {"The boxes show table sum/score. The game ends when a hand is empty or the",
                  "  1Pl: against the computer.  2Pl: two players.  Exit: leave."},
                 "One player"},
        HelpCase{"Game",
                 Screen::kGame,
                 {"seat to move has no card it may play. A tie of scores goes to PL2.",
                  "  Mouse: click a card to play it, hold <- or -> to scroll the hand,"},
                 "Player 1: 0, card 1 of 8"},
        HelpCase{"GameOver",
                 Screen::kGameOver,
                 {"  F1 or Back: this help.  F11: full screen.  Ctrl+S: speech on or off.",
                  "  With speech on: T reads the trick, S the scores and winner, H the hands."},
                 "New game against the computer"}),
    support::caseName);

}  // namespace
}  // namespace velmir::test

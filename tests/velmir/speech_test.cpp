// Velmir by ear through the real frames: what each screen, focus move, play and reading key
// says, that nothing is said or read with speech off, and a whole game against the computer
// played from the spoken lines alone.
#include "platform/speech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/testing/session.h"
#include "tests/support/case_name.h"
#include "tests/support/spoken_lines.h"
#include "tests/velmir/headless.h"
#include "tests/velmir/spoken_texts.h"
#include "velmir/game.h"

namespace platform::testing {
// A spoken line in a failure: its kind and text.
void PrintTo(const SpokenLine& line, std::ostream* os) {
  *os << (line.kind == SpeechKind::kFocus ? "focus \"" : "event \"") << line.text << '"';
}
}  // namespace platform::testing

namespace velmir::test {
namespace {

using platform::kKeyDown;
using platform::kKeyEnter;
using platform::kKeyLeft;
using platform::kKeyRight;
using platform::SpeechKind;
using platform::testing::SpokenLine;

constexpr auto Event = support::event;
constexpr auto Focus = support::focus;
constexpr auto Shown = support::shown;

class SpeechTest : public support::WithSpeech<HeadlessTest> {};

struct SayCase {
  const char* name;
  bool twoPlayers;  // the 2Pl button is clicked first
  std::vector<int> keys;
  std::vector<SpokenLine> said;
};
PRINT_CASE_BY_NAME(SayCase)

class WhatIsSaid : public SpeechTest, public ::testing::WithParamInterface<SayCase> {};

TEST_P(WhatIsSaid, AfterTheKeys) {
  const SayCase& c = GetParam();
  if (c.twoPlayers) ClickAt(1, kTwoPlayerButton);
  const int after = Keys(4, c.keys);
  std::vector<SpokenLine> said;
  At(after + 2, [&said] { said = platform::testing::takeSpoken(); });
  RunTo(after + 2);
  EXPECT_EQ(said, c.said) << "said:\n" << Shown(said);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WhatIsSaid,
    ::testing::Values(
        SayCase{"StartScreen", false, {}, {Event(kStart)}},
        SayCase{"FirstDownSaysTheButton", false, {kKeyDown}, {Event(kStart), Focus("One player")}},
        SayCase{"DownWalksTheButtons",
                false,
                {kKeyDown, kKeyDown, kKeyDown},
                {Event(kStart), Focus("One player"), Focus("Two players"), Focus("Exit")}},
        SayCase{"PastTheEndSaysItAgain",
                false,
                {kKeyDown, kKeyDown, kKeyDown, kKeyDown},
                {Event(kStart), Focus("One player"), Focus("Two players"), Focus("Exit"),
                 Focus("Exit")}},
        SayCase{"EnterNamesTheGame",
                false,
                {kKeyDown, kKeyEnter},
                {Event(kStart), Focus("One player"), Event(kOnePlayer)}},
        // Both hands hold 0..10 in slot order, eight shown from the first.
        SayCase{"AlongTheHand",
                true,
                {kKeyRight, kKeyRight, kKeyRight},
                {Event(kStart), Event(kTwoPlayers), Focus("Player 1: 0, card 1 of 8"),
                 Focus("Player 1: 1, card 2 of 8"), Focus("Player 1: 2, card 3 of 8")}},
        // Left past place 1 scrolls onto the hand's last card (slot 55, value 10); Right goes
        // round to its first.
        SayCase{"TheHandsEnds",
                true,
                {kKeyRight, kKeyLeft, kKeyRight, kKeyRight},
                {Event(kStart), Event(kTwoPlayers), Focus("Player 1: 0, card 1 of 8"),
                 Focus("Player 1: 10, card 1 of 8, last card"),
                 Focus("Player 1: 0, card 2 of 8, first card"), Focus("Player 1: 1, card 3 of 8")}},
        // Seat 1 plays its 0, so seat 2 may not: the focus is on seat 2's hand now.
        SayCase{"APlayAndABlockedCard",
                true,
                {kKeyRight, kKeyEnter, kKeyRight, kKeyLeft},
                {Event(kStart), Event(kTwoPlayers), Focus("Player 1: 0, card 1 of 8"),
                 Event("Player 1 plays 0."), Focus("Player 2: 1, card 2 of 8"),
                 Focus("Player 2: 0, blocked, card 1 of 8, first card")}},
        SayCase{"ReadingKeysAtTheStart",
                true,
                {'T', 'S', 'H'},
                {Event(kStart), Event(kTwoPlayers), Event("Trick empty."),
                 Event("Scores: player 1 has 0 points, player 2 has 0 points. Player 1's turn."),
                 Event(HandLine("Player 1's", kFullHand) + " Player 2 holds 55 cards.")}},
        // Against the computer H reads the player's hand and the eight cards the computer shows.
        SayCase{
            "HandsAgainstTheComputer",
            false,
            {kKeyDown, kKeyEnter, 'H'},
            {Event(kStart), Focus("One player"), Event(kOnePlayer),
             Event(HandLine("Your", kFullHand) + " The computer shows 0, 1, 2, 3, 4, 5, 6, 7.")}},
        SayCase{"ReadingKeysAfterTwoPlays",
                true,
                {kKeyRight, kKeyEnter, kKeyRight, kKeyEnter, 'T', 'H', 'S'},
                {Event(kStart), Event(kTwoPlayers), Focus("Player 1: 0, card 1 of 8"),
                 Event("Player 1 plays 0."), Focus("Player 2: 1, card 2 of 8"),
                 Event("Player 2 plays 1."),
                 Event("Trick: player 1 has 0, sum 0; player 2 has 1, sum 1."),
                 Event(HandLine("Player 1's", {4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}) +
                       " Player 2 holds 54 cards."),
                 Event("Scores: player 1 has 0 points, player 2 has 0 points. Player 1's turn.")}}),
    support::caseName);

// Keys pressed while speech is off are not kept for later: turned on, speech names the screen
// it finds and the place of the focus, and reads nothing.
TEST_F(SpeechTest, WithSpeechOffNothingIsSaidAndTheReadingKeysAreNotKept) {
  platform::setSpeechOn(false);
  ClickAt(1, kTwoPlayerButton);
  Keys(4, {'T', 'S', 'H', kKeyRight});
  At(12, [] {
    EXPECT_EQ(platform::testing::takeSpoken(), std::vector<SpokenLine>{});
    platform::setSpeechOn(true);
  });
  At(16, [] {
    // And where the focus is, since a key showed it meanwhile.
    EXPECT_EQ(platform::testing::takeSpoken(),
              (std::vector<SpokenLine>{Event(kTwoPlayers), Focus("Player 1: 0, card 1 of 8")}));
  });
  RunTo(16);
}

// The player of this game hears and never looks: it walks the hand with Right, plays the first
// card said not to be blocked, and ends a full trick with Enter. From the plays it hears it
// keeps its own table, the blocked values, the trick's outcome and the scores, and checks each
// line of the game against them.
class ByEar {
 public:
  // Hears the lines since the last step and returns the key to tap next, 0 when the game is
  // over.
  int Step(const std::vector<SpokenLine>& lines) {
    for (const SpokenLine& line : lines) Hear(line);
    if (over_) return 0;
    if (!inGame_) return heardOnePlayer_ ? kKeyEnter : kKeyDown;
    // Enter ends a full trick wherever the focus is, and plays nothing with it.
    if (Full()) return kKeyEnter;
    if (turn_ != 1) return kKeyRight;
    if (heard_ && (!heard_->blocked || walked_ > 2 * HandSize() + 8)) {
      // A hand all blocked ends the game when the player tries a card.
      playing_ = heard_->value;
      return kKeyEnter;
    }
    ++walked_;
    return kKeyRight;
  }

  bool over() const { return over_; }
  int plays() const { return plays_; }
  int tricks() const { return tricks_; }

 private:
  struct Heard {
    int value;
    bool blocked;
  };

  void Hear(const SpokenLine& line) {
    std::smatch m;
    const std::string& t = line.text;
    SCOPED_TRACE(t);
    if (line.kind == SpeechKind::kFocus) {
      if (t == "One player") heardOnePlayer_ = true;
      if (!std::regex_match(
              t, m,
              std::regex(R"((\d+)(, blocked)?, card (\d+) of (\d+)(, first card|, last card)?)")))
        return;
      heard_ = Heard{std::stoi(m[1]), m[2].matched};
      EXPECT_EQ(heard_->blocked, Blocked(heard_->value)) << "blocked as the rules say";
      EXPECT_EQ(std::stoi(m[4]), std::min(8, HandSize())) << "cards shown";
      return;
    }
    if (t == kStart) return;
    if (t == kOnePlayer) {
      inGame_ = true;
      return;
    }
    if (std::regex_match(
            t, m,
            std::regex(R"((You play|Computer plays) (\d+)\.( Trick full, Enter ends it\.)?)"))) {
      const int seat = m[1] == "You play" ? 1 : 2;
      const int value = std::stoi(m[2]);
      EXPECT_EQ(seat, turn_) << "plays in turn";
      if (seat == 1) {
        EXPECT_EQ(value, playing_) << "the card said under the focus is the card played";
        ++plays_;
      } else {
        ++computerPlays_;
      }
      table_[seat].push_back(value);
      lastSeat_ = seat;
      turn_ = 3 - turn_;
      heard_.reset();
      walked_ = 0;
      EXPECT_EQ(m[3].matched, Full()) << "a full trick is said with the play that fills it";
      return;
    }
    if (t.rfind("Game over. ", 0) == 0) {
      // The table is scored with the sums the last frame of play showed: a card laid in the
      // frame the game ends in is not counted yet. Either may be what the player hears.
      const std::vector<int> table[3] = {{}, table_[1], table_[2]};
      const int scores[3] = {0, scores_[1], scores_[2]};
      std::string said = GameOverLine(), alone;
      if (!table[lastSeat_].empty()) {
        table_[1] = table[1];
        table_[2] = table[2];
        scores_[1] = scores[1];
        scores_[2] = scores[2];
        table_[lastSeat_].pop_back();
        alone = GameOverLine();
      }
      EXPECT_TRUE(t == said || t == alone) << t << "\nnot\n" << said << "\nnor\n" << alone;
      over_ = true;
      return;
    }
    // Anything else is the end of a trick.
    EXPECT_TRUE(Full()) << "only a full trick ends";
    // The trick passes the turn, and its line says who moves next.
    turn_ = 3 - turn_;
    EXPECT_EQ(t, Score() + (turn_ == 1 ? " Your turn." : " Computer's turn."));
    heard_.reset();
    ++tricks_;
  }

  // Scores what is left on the table and returns the end as the player expects to hear it.
  std::string GameOverLine() {
    const int before[3] = {0, scores_[1], scores_[2]};
    Score();
    const int you = scores_[1], computer = scores_[2];
    std::string table;
    if (you > before[1])
      table = "You take " + std::to_string(you - before[1]) + " from the table. ";
    if (computer > before[2])
      table = "Computer takes " + std::to_string(computer - before[2]) + " from the table. ";
    const std::string verdict = you > computer    ? "You win."
                                : you == computer ? "Computer wins on a tie."
                                                  : "Computer wins.";
    // An empty hand ends the game, or else the seat to move holding no card it may play.
    const std::string why = HandSize() == 0        ? "Your hand is empty."
                            : computerPlays_ == 55 ? "The computer's hand is empty."
                            : turn_ == 1           ? "You have no playable card."
                                                   : "The computer has no playable card.";
    return "Game over. " + why + " " + verdict + " " + table + Scores(you, computer) +
           " Enter plays again, Escape start screen, F1 help.";
  }

  // Scores the table as the player worked it out and clears it; returns the line it expects.
  std::string Score() {
    const int you = Sum(1), computer = Sum(2);
    std::string line;
    if (you == computer) {
      line = "Tie at " + std::to_string(you) + ", no points.";
    } else {
      const int winner = you > computer ? 1 : 2;
      scores_[winner] += you + computer;
      line = std::string(winner == 1 ? "You take " : "Computer takes ") +
             std::to_string(you + computer) + ", " + std::to_string(std::max(you, computer)) +
             " to " + std::to_string(std::min(you, computer)) + ".";
    }
    table_[1].clear();
    table_[2].clear();
    return line + " " + Scores(scores_[1], scores_[2]);
  }

  static std::string Points(int n) { return std::to_string(n) + (n == 1 ? " point" : " points"); }
  static std::string Scores(int you, int computer) {
    return "Scores: you have " + Points(you) + ", the computer has " + Points(computer) + ".";
  }

  int Sum(int seat) const {
    int sum = 0;
    for (int v : table_[seat]) sum += v;
    return sum;
  }
  bool Full() const { return table_[1].size() == 4 && table_[2].size() == 4; }
  int HandSize() const { return 55 - plays_; }
  // Not the player's own latest table card, nor either of the computer's two latest.
  bool Blocked(int value) const {
    const std::vector<int>& mine = table_[1];
    const std::vector<int>& theirs = table_[2];
    if (!mine.empty() && mine.back() == value) return true;
    for (std::size_t i = theirs.size() >= 2 ? theirs.size() - 2 : 0; i < theirs.size(); ++i)
      if (theirs[i] == value) return true;
    return false;
  }

  bool heardOnePlayer_ = false, inGame_ = false, over_ = false;
  std::vector<int> table_[3];
  int scores_[3] = {0, 0, 0};
  int turn_ = 1;
  std::optional<Heard> heard_;
  int lastSeat_ = 1;
  int playing_ = -1;
  int walked_ = 0;
  int plays_ = 0, computerPlays_ = 0, tricks_ = 0;
};

TEST_F(SpeechTest, AWholeGameAgainstTheComputerByEar) {
  constexpr int kFrameLimit = 9000;
  ByEar player;
  std::function<void(int)> step = [&](int frame) {
    At(frame, [&, frame] {
      if (frame > kFrameLimit) {
        ADD_FAILURE() << "no game over by frame " << kFrameLimit;
        session.stop();
      }
      const int key = player.Step(platform::testing::takeSpoken());
      if (key == 0 || HasFatalFailure()) session.stop();
      session.tapKey(key);
      step(frame + 2);
    });
  };
  step(2);
  EXPECT_EQ(session.run(velmir::Main), kStopped);
  EXPECT_TRUE(player.over()) << "the end was never said";
  EXPECT_GT(player.plays(), 20);
  EXPECT_GT(player.tricks(), 5);
}

}  // namespace
}  // namespace velmir::test

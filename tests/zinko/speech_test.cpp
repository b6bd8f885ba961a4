// zinko by ear through the real frames: what the menu, the focus and the reading keys say, the
// words of a card against its picture, a ten-round Zinko-Speed game and a Zinko-Memory game to
// its end played from the spoken lines alone.
#include "platform/speech.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/input.h"
#include "tests/support/case_name.h"
#include "tests/support/spoken_lines.h"
#include "tests/zinko/heard_cards.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/attributes.h"
#include "zinko/globals.h"

namespace platform::testing {
// A spoken line in a failure: its kind and text.
void PrintTo(const SpokenLine& line, std::ostream* os) {
  *os << (line.kind == SpeechKind::kFocus ? "focus \"" : "event \"") << line.text << '"';
}
}  // namespace platform::testing

namespace zinko_test {
namespace {

using platform::kKeyDown;
using platform::kKeyEnter;
using platform::kKeyLeft;
using platform::kKeyRight;
using platform::kKeyUp;
using platform::SpeechKind;
using platform::testing::DrawCall;
using platform::testing::SpokenLine;

constexpr auto event = support::event;
constexpr auto focus = support::focus;
constexpr auto shown = support::shown;

std::string menuLine(int record, int last) {
  return "Menu. Up and Down choose, Enter starts, Escape quits, F1 help. Record " +
         std::to_string(record) + ", last game " + std::to_string(last) + ".";
}
const std::string kMemoryLine =
    "Zinko-Memory. Arrows move, Enter turns a card over or judges three, T open cards, F1 help.";
const std::string kSpeedLine =
    "Zinko-Speed. Left and Right choose, Enter or 1 to 4 picks, S score, F1 help.";

class SpeechTest : public support::WithSpeech<ZinkoSessionTest> {};

struct SayCase {
  const char* name;
  std::vector<int> keys;
  std::vector<SpokenLine> said;
};

// A case in a failure: its name.
[[maybe_unused]] void PrintTo(const SayCase& c, std::ostream* os) {
  *os << c.name;
}

class WhatIsSaid : public SpeechTest, public ::testing::WithParamInterface<SayCase> {};

TEST_P(WhatIsSaid, AfterTheKeys) {
  Script script(session);
  script.frames(2);
  for (int key : GetParam().keys) script.key(key).frames(1);
  script.frames(2).check([] {
    const std::vector<SpokenLine> said = platform::testing::takeSpoken();
    EXPECT_EQ(said, GetParam().said) << "said:\n" << shown(said);
  });
  script.stop();
  runProgram(script, 400);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WhatIsSaid,
    ::testing::Values(SayCase{"Menu", {}, {event(menuLine(0, 0))}},
                      SayCase{"MenuBands",
                              {kKeyDown, kKeyDown, kKeyUp, kKeyUp},
                              {event(menuLine(0, 0)), focus("Zinko-Memory"), focus("Zinko-Speed"),
                               focus("Zinko-Memory"), focus("Zinko-Memory")}},
                      // The cells wrap at the edges; every card lies face down after the deal.
                      SayCase{
                          "MemoryCells",
                          {kKeyEnter, kKeyEnter, kKeyRight, kKeyRight, kKeyLeft, kKeyLeft, kKeyUp},
                          {event(menuLine(0, 0)), focus("Zinko-Memory"), event(kMemoryLine),
                           focus("row 1, column 1, face down"), focus("row 1, column 2, face down"),
                           focus("row 1, column 1, face down"), focus("row 1, column 9, face down"),
                           focus("row 9, column 9, face down")}},
                      // T reads in Zinko-Memory only, S in Zinko-Speed only.
                      SayCase{"ReadingKeysWhereTheyRead",
                              {'T', 'S', kKeyEnter, kKeyEnter, 'S', 'T'},
                              {event(menuLine(0, 0)), focus("Zinko-Memory"), event(kMemoryLine),
                               event("No cards open.")}}),
    support::caseName);

TEST_F(SpeechTest, WithSpeechOffNothingIsSaidAndTheReadingKeysAreNotKept) {
  platform::setSpeechOn(false);
  Script script(session);
  script.key(kKeyDown).key(kKeyEnter).waitForScreen(Screen::kMemory).key('T').key(kKeyRight);
  script.frames(2).check([] {
    EXPECT_EQ(platform::testing::takeSpoken(), std::vector<SpokenLine>{});
    platform::setSpeechOn(true);
  });
  script.frames(3).check([] {
    // And where the focus is, since a key showed it meanwhile.
    EXPECT_EQ(platform::testing::takeSpoken(),
              (std::vector<SpokenLine>{event(kMemoryLine), focus("row 1, column 1, face down")}));
  });
  script.stop();
  runProgram(script, 400);
}

// Help read out names the speech keys, and every word a card is said in, in whole sentences
// without the drawn page's signs.
TEST_F(SpeechTest, HelpNamesTheSpeechKeysAndTheWordsOfTheCards) {
  Script script(session);
  script.key(kKeyDown).key(kKeyDown).key(kKeyEnter).waitForScreen(Screen::kSpeed);
  script.check([] { platform::testing::takeSpoken(); }).key(platform::kKeyF1).frames(1);
  script.check([] {
    std::string help;
    const std::vector<SpokenLine> said = platform::testing::takeSpoken();
    for (const SpokenLine& line : said) help += line.text + "\n";
    for (const char* line :
         {"With speech on, S reads the Runde, the Punkte still to win and the Rekord.",
          "With speech on, the Punkte start to fall once the Runde has been said.",
          "F1 or the pad's Back shows this help, F11 fills the screen, and Control with S turns "
          "speech on or off.",
          "Control alone stops the speaking, R says the last line again, and Page Up and Page "
          "Down make speech faster and slower."})
      EXPECT_NE(help.find(line), std::string::npos) << line;
    EXPECT_NE(help.find("then colour, which is orange, green or blue, fill, which is hollow, "
                        "striped or solid, and shape, which is capsule, diamond or wave: two"),
              std::string::npos)
        << help;
    for (std::size_t i = 1; i < said.size(); ++i) {
      const std::string& s = said[i].text;
      EXPECT_TRUE(s.back() == '.' || s.back() == ':') << "a whole sentence: " << s;
      for (const char* sign : {"+", "/", "  ", "(", ")"})
        EXPECT_EQ(s.find(sign), std::string::npos) << "\"" << sign << "\" in: " << s;
    }
    for (const auto& words : kWords)
      for (const char* word : words)
        EXPECT_NE(help.find(word), std::string::npos) << word << " in\n" << help;
  });
  script.stop();
  runProgram(script, 400);
}

// Closing help stops its reading and says the place the focus is on: here the menu's second
// band, where two Downs put it.
TEST_F(SpeechTest, ClosingHelpSaysWhereTheFocusIs) {
  Script script(session);
  script.waitForScreen(Screen::kMenu).key(kKeyDown).key(kKeyDown);
  script.check([] {
    platform::testing::takeSpoken();
    platform::testing::takeHushes();
  });
  script.key(platform::kKeyF1).frames(2).key(platform::kKeyF1).frames(2);
  script.check([] {
    const std::vector<SpokenLine> said = platform::testing::takeSpoken();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), focus("Zinko-Speed")) << shown(said);
    EXPECT_EQ(platform::testing::takeHushes(), 1);
  });
  script.stop();
  runProgram(script, 400);
}

// Taps at most one key every other frame, so that the game sees each at its own poll.
class Keyboard {
 public:
  explicit Keyboard(HeadlessSession& session) : session_(session) {}
  bool ready() const { return frame_ >= next_; }
  void tap(int key) {
    session_.tapKey(key);
    next_ = frame_ + 2;
  }
  void tick() { ++frame_; }
  int frame() const { return frame_; }

 private:
  HeadlessSession& session_;
  int frame_ = 0, next_ = 0;
};

// The player of this game hears and looks only once, to see that the words of the first round
// are the cards pictured. It walks the bottom cards with Right until it hears the one that
// completes the pair it heard, and picks it by Enter or its number key; in round 5 it picks a
// wrong one on purpose. It keeps the total from the points it hears.
TEST_F(SpeechTest, ATenRoundZinkoSpeedGameByEar) {
  Keyboard keys(session);
  const std::regex roundLine("Round (\\d+) of 10: (" + kCardPattern + ") and (" + kCardPattern +
                             ")\\.");
  const std::regex offerLine("(" + kCardPattern + "), key (\\d)");
  const std::regex pickLine("(Right|Wrong): (" + kCardPattern +
                            ")\\. (\\d+) points, total (\\d+)\\.");
  const std::string offered = "Key (\\d): (" + kCardPattern + ")\\.";
  const std::regex offerWords(offered + " " + offered + " " + offered + " " + offered);
  const std::regex scoreLine("Round 3 of 10: (\\d+) points to win\\. Total (\\d+)\\. Record 0\\.");
  std::array<Features, 4> offer{};
  int heardOffers = 0, pointsToWin = -1;
  int round = 0, roundHeardAt = 0, tally = 0, picks = 0;
  bool heardSpeed = false, heardBand = false, picked = false, lookedAtPictures = false,
       readScore = false, backOnMenu = false;
  Features top[2]{}, want{};
  std::optional<Features> atFocus;
  int atKey = 0, walk = kKeyRight;
  bool askedScore = false;
  std::string lastTotal;

  auto hear = [&](const SpokenLine& line) {
    const std::string& t = line.text;
    SCOPED_TRACE(t);
    std::smatch m;
    if (line.kind == SpeechKind::kFocus) {
      if (t == "Zinko-Speed") heardBand = true;
      if (std::regex_match(t, m, offerLine)) {
        atFocus = parseCard(m[1]);
        atKey = std::stoi(m[6]);
        EXPECT_EQ(*atFocus, offer[atKey - 1]) << "the card at the focus is the one offered there";
        // Right stops at the last card, Left at the first: the walk turns round there.
        if (atKey == 4) walk = kKeyLeft;
        if (atKey == 1) walk = kKeyRight;
      }
      return;
    }
    if (t == kSpeedLine) {
      heardSpeed = true;
    } else if (std::regex_match(t, m, roundLine)) {
      EXPECT_EQ(std::stoi(m[1]), round + 1) << "rounds in order";
      round = std::stoi(m[1]);
      top[0] = *parseCard(m[2]);
      top[1] = *parseCard(m[7]);
      want = completer(top[0], top[1]);
      roundHeardAt = keys.frame();
      picked = false;
      atFocus.reset();
    } else if (std::regex_match(t, m, offerWords)) {
      // Said right after the round's number and pair: the four offered cards with their keys.
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::stoi(m[1 + 6 * i]), i + 1);
        offer[i] = *parseCard(m[2 + 6 * i]);
      }
      ++heardOffers;
    } else if (std::regex_match(t, m, pickLine)) {
      ASSERT_TRUE(atFocus) << "picked a card never heard";
      const Features card = *parseCard(m[2]);
      EXPECT_EQ(card, *atFocus) << "the card picked is the card said at the focus";
      EXPECT_EQ(m[1] == "Right", card == want);
      const int points = std::stoi(m[7]);
      if (card == want) {
        EXPECT_TRUE(points > 0 && points <= 100) << points;
      } else {
        EXPECT_EQ(points, 0) << "a wrong card scores nothing";
      }
      if (round == 3) EXPECT_LE(points, pointsToWin) << "points never rise after S said them";
      tally += points;
      EXPECT_EQ(std::stoi(m[8]), tally) << "the total is the sum of the points said";
      ++picks;
    } else if (std::regex_match(t, m, scoreLine)) {
      // Asked before the pick: the points still to win and the total of the rounds before.
      pointsToWin = std::stoi(m[1]);
      EXPECT_LE(pointsToWin, 100);
      EXPECT_EQ(std::stoi(m[2]), tally);
      readScore = true;
    } else if (t.rfind("Game over", 0) == 0) {
      // Said at the tenth pick, before the press that finishes the game.
      EXPECT_EQ(picks, 10);
      EXPECT_EQ(t, "Game over: total " + std::to_string(tally) +
                       ", a new record; the record was 0. Enter or a click finishes the game.");
      lastTotal = t;
    } else if (round == 10) {
      EXPECT_EQ(
          t, "Menu. Record " + std::to_string(tally) + ", last game " + std::to_string(tally) + ".")
          << "the menu again by its name alone";
      backOnMenu = true;
    } else {
      EXPECT_EQ(t, menuLine(0, 0));
    }
  };

  Script script(session);
  script.then(
      [&] {
        keys.tick();
        for (const SpokenLine& line : platform::testing::takeSpoken()) hear(line);
        if (backOnMenu) return Script::kNext;
        if (!keys.ready()) return Script::kAgain;
        if (!heardSpeed) {
          keys.tap(heardBand ? kKeyEnter : kKeyDown);
        } else if (picked) {
          keys.tap(kKeyEnter);  // deals the next round
        } else if (round == 1 && !lookedAtPictures) {
          // The faces show once the cards have turned; the points run down meanwhile.
          if (keys.frame() - roundHeardAt < 45) return Script::kAgain;
          EXPECT_EQ(pictured(faceAt(session, {400, 300}).value_or(-1)), top[0]);
          EXPECT_EQ(pictured(faceAt(session, {600, 300}).value_or(-1)), top[1]);
          lookedAtPictures = true;
        } else if (round == 3 && !askedScore) {
          keys.tap('S');
          askedScore = true;
        } else if (atFocus && (*atFocus == want) != (round == 5)) {
          // The number key says where the card is: the last line of the focus named it.
          keys.tap(round % 2 == 0 ? kKeyEnter : '0' + atKey);
          picked = true;
        } else {
          keys.tap(walk);
        }
        return Script::kAgain;
      },
      "playing by ear");
  script.escape();
  EXPECT_EQ(runProgram(script, 4000), 0);
  EXPECT_EQ(picks, 10);
  EXPECT_FALSE(lastTotal.empty()) << "no game end said";
  EXPECT_TRUE(readScore);
  EXPECT_EQ(heardOffers, 10);
}

// The player of this game hears and never looks. It remembers every card it has heard turned
// over and where, and takes the deck apart in triples of one count, colour and shape with the
// three fills, which always leaves such triples to take: while it explores it never lets
// three cards match by chance. It works out each judgement, the attempts and the cards left
// itself and checks the lines said against them.
class MemoryByEar {
 public:
  using Cell = std::pair<int, int>;  // column, row

  // The key to tap now, or 0 for none this frame.
  int step(int now) {
    if (!inMemory_) return heardBand_ ? kKeyEnter : kKeyDown;
    if (awaiting_ || done_) return 0;
    if (!at_) return kKeyRight;  // shows the focus
    if (open_.size() == 2 && !askedOpen_) {
      askedOpen_ = true;
      return 'T';
    }
    if (left_ == 0 || open_.size() == 3) return press(now);
    if (!target_) target_ = choose();
    if (*at_ != *target_) return towards(*target_);
    return press(now);
  }

  void hear(const SpokenLine& line, int now) {
    const std::string& t = line.text;
    SCOPED_TRACE(t);
    std::smatch m;
    if (line.kind == SpeechKind::kFocus) {
      if (t == "Zinko-Memory") heardBand_ = true;
      if (!std::regex_match(t, m, std::regex(R"(row (\d), column (\d), (.*))"))) return;
      at_ = Cell{std::stoi(m[2]) - 1, std::stoi(m[1]) - 1};
      EXPECT_EQ(m[3].str(), stateOf(*at_));
      return;
    }
    if (t == kMemoryLine) {
      inMemory_ = true;
    } else if (t == menuLine(0, 0) || t == "Menu. Record 0, last game 0.") {
      // Back on the menu, it is named alone: its keys were said as the run began.
      if (!inMemory_) return;
      EXPECT_EQ(left_, 0) << "back on the menu before the table was clear";
      done_ = true;
    } else if (t.rfind("Open: ", 0) == 0) {
      std::string expected;
      for (const Cell& c : open_)
        expected += (expected.empty() ? "Open: " : "; ") + cellName(c) + ", " + wordsOf(c);
      EXPECT_EQ(t, expected + ".");
    } else if (const std::optional<Features> card = parseCard(t.substr(0, t.find('.')))) {
      ASSERT_TRUE(awaiting_ && target_) << "a card turned over unasked";
      known_[*target_] = *card;
      open_.push_back(*target_);
      EXPECT_EQ(t.find(". Enter judges.") != std::string::npos, open_.size() == 3);
      landed(now);
    } else {
      EXPECT_TRUE(awaiting_ && open_.size() == 3) << "a judgement unasked";
      judge();
      EXPECT_EQ(t, judgement_);
      landed(now);
    }
  }

  bool done() const { return done_; }
  int attempts() const { return attempts_; }

 private:
  static std::string cellName(Cell c) {
    return "row " + std::to_string(c.second + 1) + ", column " + std::to_string(c.first + 1);
  }
  std::string wordsOf(Cell c) const {
    const Features& f = known_.at(c);
    return std::string(kWords[0][f[0]]) + " " + kWords[1][f[1]] + " " + kWords[2][f[2]] + " " +
           kWords[3][f[3]] + (f[0] > 0 ? "s" : "");
  }
  std::string stateOf(Cell c) const {
    if (taken_.count(c)) return "empty";
    for (const Cell& o : open_)
      if (o == c) return wordsOf(c);
    return "face down";
  }

  void landed(int now) {
    awaiting_ = false;
    target_.reset();
    // The turned or judged cards come to rest within 20 ticks of the 30 Hz animation (667 ms).
    readyAt_ = now + 720;
  }

  int press(int now) {
    if (now < readyAt_) return 0;
    awaiting_ = true;
    return kKeyEnter;
  }

  void judge() {
    const Features a = known_.at(open_[0]), b = known_.at(open_[1]), c = known_.at(open_[2]);
    ++attempts_;
    const std::string tries =
        std::to_string(attempts_) + (attempts_ == 1 ? " attempt" : " attempts");
    if (matches(a, b, c)) {
      left_ -= 3;
      for (const Cell& cell : open_) {
        taken_.insert(cell);
        takenCards_.insert(known_.at(cell));
        known_.erase(cell);
      }
      judgement_ =
          left_ > 0 ? "Match, taken. " + tries + ", " + std::to_string(left_) + " cards left."
                    : "Match, taken. Table clear after " + tries + ". Enter returns to the menu.";
    } else {
      judgement_ = "No match. " + tries + ".";
    }
    open_.clear();
    askedOpen_ = true;
  }

  bool isOpen(Cell c) const {
    for (const Cell& o : open_)
      if (o == c) return true;
    return false;
  }
  std::optional<Cell> knownCard(const Features& f) const {
    for (const auto& [cell, card] : known_)
      if (card == f && !isOpen(cell)) return cell;
    return std::nullopt;
  }
  static int distance(Cell a, Cell b) {
    const int dc = (b.first - a.first + 9) % 9, dr = (b.second - a.second + 9) % 9;
    return std::min(dc, 9 - dc) + std::min(dr, 9 - dr);
  }
  std::optional<Cell> nearestUnknown() const {
    std::optional<Cell> best;
    for (int column = 0; column < 9; ++column)
      for (int row = 0; row < 9; ++row) {
        const Cell c{column, row};
        if (known_.count(c) || taken_.count(c)) continue;
        if (!best || distance(*at_, c) < distance(*at_, *best)) best = c;
      }
    return best;
  }
  // The other two fills of a card's count, colour and shape.
  static std::array<Features, 2> partners(const Features& f) {
    Features a = f, b = f;
    a[2] = (f[2] + 1) % 3;
    b[2] = (f[2] + 2) % 3;
    return {a, b};
  }

  Cell choose() const {
    if (open_.empty()) {
      for (const auto& [cell, card] : known_) {
        const auto [a, b] = partners(card);
        if (knownCard(a) && knownCard(b)) return cell;
      }
      if (const auto cell = nearestUnknown()) return *cell;
      return known_.begin()->first;
    }
    const Features first = known_.at(open_[0]);
    if (open_.size() == 1) {
      const auto [a, b] = partners(first);
      if (const auto cell = knownCard(a); cell && knownCard(b)) return *cell;
      if (const auto cell = nearestUnknown()) return *cell;
      return known_.begin()->first;
    }
    const Features second = known_.at(open_[1]);
    const Features third = completer(first, second);
    const std::optional<Cell> unknown = nearestUnknown();
    const auto [a, b] = partners(first);
    if (second == a || second == b) {
      // The third fill: where it was heard, or under some unknown card.
      if (const auto cell = knownCard(third)) return *cell;
      return *unknown;
    }
    // No match wanted: an unknown card is safe when the completer is known to lie elsewhere;
    // otherwise a card already heard that is not the completer.
    if (unknown && (knownCard(third) || takenCards_.count(third))) return *unknown;
    for (const auto& [cell, card] : known_)
      if (!isOpen(cell) && card != third) return cell;
    return unknown ? *unknown : *knownCard(third);
  }

  int towards(Cell want) const {
    const int dc = (want.first - at_->first + 9) % 9, dr = (want.second - at_->second + 9) % 9;
    if (dc != 0) return dc <= 4 ? kKeyRight : kKeyLeft;
    return dr <= 4 ? kKeyDown : kKeyUp;
  }

  bool heardBand_ = false, inMemory_ = false, awaiting_ = false, done_ = false, askedOpen_ = false;
  std::optional<Cell> at_, target_;
  std::map<Cell, Features> known_;  // heard and still on the table
  std::set<Cell> taken_;
  std::set<Features> takenCards_;
  std::vector<Cell> open_;
  int readyAt_ = 0, attempts_ = 0, left_ = 81;
  std::string judgement_;
};

TEST_F(SpeechTest, AZinkoMemoryGameToItsEndByEar) {
  Keyboard keys(session);
  MemoryByEar player;
  Script script(session);
  script.then(
      [&] {
        keys.tick();
        for (const SpokenLine& line : platform::testing::takeSpoken())
          player.hear(line, session.clockNow());
        if (player.done()) return Script::kNext;
        if (!keys.ready()) return Script::kAgain;
        if (const int key = player.step(session.clockNow())) keys.tap(key);
        return Script::kAgain;
      },
      "playing by ear");
  script.escape();
  EXPECT_EQ(runProgram(script, 30000), 0);
  EXPECT_TRUE(player.done());
  EXPECT_GE(player.attempts(), 27);
}

}  // namespace
}  // namespace zinko_test

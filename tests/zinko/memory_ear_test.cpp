// Zinko-Memory for a listener, through the real frames: Enter on turning cards waits for them
// (a click there is still ignored), T names where each open card lies, and a table left with
// no matching three says so while the rules stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/speech.h"
#include "tests/support/case_name.h"
#include "tests/support/spoken_lines.h"
#include "tests/zinko/heard_cards.h"
#include "tests/zinko/zinko_session.h"

namespace zinko_test {
namespace {

using platform::kKeyDown;
using platform::kKeyEnter;
using platform::kKeyLeft;
using platform::kKeyRight;
using platform::testing::SpokenLine;

constexpr auto shown = support::shown;

class MemoryEarTest : public support::WithSpeech<ZinkoSessionTest> {
 protected:
  // Everything said so far, kept.
  const std::vector<SpokenLine>& heard() {
    for (SpokenLine& line : platform::testing::takeSpoken()) heard_.push_back(std::move(line));
    return heard_;
  }
  std::vector<std::string> eventsFrom(std::size_t from) {
    std::vector<std::string> events;
    const std::vector<SpokenLine>& all = heard();
    for (std::size_t i = from; i < all.size(); ++i)
      if (all[i].kind == platform::SpeechKind::kEvent) events.push_back(all[i].text);
    return events;
  }

 private:
  std::vector<SpokenLine> heard_;
};

// From the menu into Zinko-Memory by keys, then one key that shows the focus on row 1, column 1.
Script& openMemoryByKeys(Script& script) {
  return script.key(kKeyDown).key(kKeyEnter).waitForScreen(Screen::kMemory).key(kKeyRight);
}

// The words of the face drawn in a cell, or "" when none shows there.
std::string faceWordsIn(const HeadlessSession& session, int column, int row) {
  const std::optional<int> face = faceAt(session, cellCentre(column, row));
  return face ? wordsOf(pictured(*face)) : "";
}

// A second card asked for while the first still turns: by Enter it turns once the first has
// come to rest; by a click it is ignored, as the click rule has it.
struct TurningCase {
  const char* name;
  bool byKey;
};

[[maybe_unused]] void PrintTo(const TurningCase& c, std::ostream* os) {
  *os << c.name;
}

class WhileCardsTurn : public MemoryEarTest, public ::testing::WithParamInterface<TurningCase> {};

TEST_P(WhileCardsTurn, EnterWaitsAndAClickIsIgnored) {
  const TurningCase& c = GetParam();
  auto from = std::make_shared<std::size_t>(0);
  auto firstAt = std::make_shared<int>(0);
  auto secondAt = std::make_shared<std::optional<int>>();
  Script script(session);
  openMemoryByKeys(script).frames(2).check([this, from] { *from = heard().size(); });
  script.key(kKeyEnter).frames(1).check([this, firstAt] { *firstAt = session.clockNow(); });
  script.key(kKeyRight);
  if (c.byKey) {
    script.key(kKeyEnter);
  } else {
    script.click(cellCentre(1, 0));
  }
  script
      .then(
          [this, from, secondAt] {
            // The turned lines as they come, and the clock at the second.
            if (!*secondAt && eventsFrom(*from).size() >= 2) *secondAt = session.clockNow();
            return session.framesShown() < 200 ? Script::kAgain : Script::kNext;
          },
          "letting the cards turn")
      .check([this, &c, from, firstAt, secondAt] {
        const std::vector<std::string> events = eventsFrom(*from);
        ASSERT_GE(events.size(), 1u) << shown(heard());
        EXPECT_EQ(events[0], faceWordsIn(session, 0, 0)) << "the first card turned";
        if (c.byKey) {
          ASSERT_EQ(events.size(), 2u) << shown(heard());
          EXPECT_EQ(events[1], faceWordsIn(session, 1, 0)) << "the second card turned";
          // A card turns over in 20 ticks of the 30 Hz animation.
          ASSERT_TRUE(*secondAt);
          EXPECT_GE(**secondAt - *firstAt, 600) << "the second turned before the first rested";
        } else {
          EXPECT_EQ(events.size(), 1u) << shown(heard());
          EXPECT_EQ(faceWordsIn(session, 1, 0), "") << "a click on turning cards turned one";
        }
      })
      .stop();
  runProgram(script, 600);
  EXPECT_TRUE(script.finished()) << script.current();
}

INSTANTIATE_TEST_SUITE_P(Presses, WhileCardsTurn,
                         ::testing::Values(TurningCase{"Enter", true}, TurningCase{"Click", false}),
                         support::caseName);

// T names each open card by its row and column and its words, in the order they were turned.
TEST_F(MemoryEarTest, TNamesWhereEachOpenCardLies) {
  std::string first, second;
  Script script(session);
  openMemoryByKeys(script).key('T').frames(1).check(
      [this] { EXPECT_EQ(heard().back().text, "No cards open."); });
  // Row 1, column 2; then row 3, column 1: rows and columns told apart.
  script.key(kKeyRight).key(kKeyEnter).frames(45).check(
      [this, &first] { first = faceWordsIn(session, 1, 0); });
  script.key(kKeyLeft).key(kKeyDown).key(kKeyDown).key(kKeyEnter).frames(45).check(
      [this, &second] { second = faceWordsIn(session, 0, 2); });
  script.key('T').frames(1).check([this, &first, &second] {
    ASSERT_NE(first, "");
    ASSERT_NE(second, "");
    EXPECT_EQ(heard().back().text,
              "Open: row 1, column 2, " + first + "; row 3, column 1, " + second + ".")
        << shown(heard());
  });
  script.stop();
  runProgram(script, 600);
  EXPECT_TRUE(script.finished()) << script.current();
}

// 72 cards taken in 24 matching triples, the 9 left chosen so that no three of them match: the
// last match says so, the ones before do not, and the table plays on by the same rules.
std::vector<std::array<int, 3>> triplesLeaving(const std::vector<int>& kept) {
  std::array<bool, 81> left{};
  left.fill(true);
  for (int card : kept) left[card] = false;
  // The third card of each pair, by its picture's features.
  auto third = [](int a, int b) {
    for (int c = 0; c < 81; ++c)
      if (c != a && c != b && matches(pictured(a), pictured(b), pictured(c))) return c;
    return -1;
  };
  std::vector<std::array<int, 3>> triples;
  // Always the card with the fewest triples still open to it, so that a dead end shows early.
  std::function<bool()> take = [&]() -> bool {
    int best = -1;
    std::vector<std::array<int, 3>> bestTriples;
    for (int a = 0; a < 81; ++a) {
      if (!left[a]) continue;
      std::vector<std::array<int, 3>> open;
      for (int b = 0; b < 81; ++b) {
        if (b == a || !left[b]) continue;
        const int c = third(a, b);
        if (c > b && left[c]) open.push_back({a, b, c});
      }
      if (best == -1 || open.size() < bestTriples.size()) {
        best = a;
        bestTriples = std::move(open);
      }
    }
    if (best == -1) return true;
    for (const auto& t : bestTriples) {
      for (int card : t) left[card] = false;
      triples.push_back(t);
      if (take()) return true;
      triples.pop_back();
      for (int card : t) left[card] = true;
    }
    return false;
  };
  EXPECT_TRUE(take()) << "no way to take the other cards in triples";
  return triples;
}

TEST_F(MemoryEarTest, ATableWithNoMatchLeftSaysSo) {
  // The cards whose features read (x, y, x squared, y squared), modulo three: three of them
  // would match only if the squares stepped evenly as x and y do, which they never do unless
  // x and y stand still. Their features also add up to a multiple of three, as the 72 others
  // must for them to be taken in matching triples.
  std::vector<int> kept;
  for (int n = 0; n < 81; ++n) {
    const Features f = pictured(n);
    if (f[2] == f[0] * f[0] % 3 && f[3] == f[1] * f[1] % 3) kept.push_back(n);
  }
  ASSERT_EQ(kept.size(), 9u);
  const std::vector<std::array<int, 3>> triples = triplesLeaving(kept);
  ASSERT_EQ(triples.size(), 24u);

  auto waitForGate = [](Script& s) -> Script& {
    return s.then(
        [&s] {
          // The animation's ticks come from the clock: one a frame, as fast as the gate allows.
          s.session().advanceClock(33);
          return zinko::ready == zinko::kAccepting ? Script::kNext : Script::kAgain;
        },
        "the gate");
  };
  auto from = std::make_shared<std::size_t>(0);
  Script script(session);
  script.click(kMemoryZone).waitForScreen(Screen::kMemory);
  waitForGate(script).check([this, from] { *from = heard().size(); });
  for (const auto& triple : triples) {
    for (int card : triple) waitForGate(script.clickWith([card] { return cellOfCard(card); }));
    waitForGate(script.clickWith([card = triple[0]] { return cellOfCard(card); }));
  }
  script.check([this, from] {
    const std::vector<std::string> events = eventsFrom(*from);
    int matches = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i].rfind("Match, taken. ", 0) != 0) continue;
      ++matches;
      const int left = 81 - 3 * matches;
      EXPECT_EQ(events[i], "Match, taken. " + std::to_string(matches) +
                               (matches == 1 ? " attempt, " : " attempts, ") +
                               std::to_string(left) + " cards left.");
      const bool stuck = i + 1 < events.size() && events[i + 1].rfind("No match left", 0) == 0;
      EXPECT_EQ(stuck, left == 9) << "after " << matches << " matches";
      if (stuck)
        EXPECT_EQ(events[i + 1], "No match left among the 9 cards. Escape returns to the menu.");
    }
    EXPECT_EQ(matches, 24);
    *from = heard().size();
  });
  // The rules stay: a card left still turns over, and Escape goes back to the menu.
  waitForGate(script.clickWith([card = kept[0]] { return cellOfCard(card); }));
  script.check([this, from, card = kept[0]] {
    EXPECT_EQ(eventsFrom(*from), std::vector<std::string>{wordsOf(pictured(card))});
  });
  script.escape().waitForScreen(Screen::kMenu).stop();
  runProgram(script, 8000);
  EXPECT_TRUE(script.finished()) << script.current();
}

}  // namespace
}  // namespace zinko_test

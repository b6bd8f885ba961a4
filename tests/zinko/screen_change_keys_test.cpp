// Keys typed faster than frames across a change of screen: a key typed after the key that
// changed the screen acts on the new screen, one typed before it on the old one. Every case taps
// its keys in one frame; help opening and closing count as changes of screen.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/input.h"
#include "tests/support/case_name.h"
#include "tests/support/focus_ring.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/globals.h"

namespace zinko_test {
namespace {

using platform::kKeyDown;
using platform::kKeyEnter;
using platform::kKeyEscape;
using platform::kKeyF1;
using platform::kKeyRight;

// The screen a case starts from, its ring shown on the screen's first place.
enum class From { kMenu, kMemory, kSpeed, kMemoryHelp };

struct ChangeCase {
  const char* name;
  From from;
  std::vector<int> keys;        // tapped in one frame, in this order
  Screen shows;                 // the screen after them
  std::optional<Point> ring;    // a point inside the ring afterwards; none: no ring shows
  bool closeHelpAfter = false;  // help is open after the keys: Escape closes it before the check
};
[[maybe_unused]] void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class ScreenChangeKeys : public ZinkoSessionTest, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  void reach(Script& script, From from) {
    auto accepting = [] { return zinko::ready == zinko::kAccepting; };
    script.frames(2).key(kKeyDown);  // the ring on Zinko-Memory's band
    switch (from) {
      case From::kMenu:
        break;
      case From::kMemory:
      case From::kMemoryHelp:
        script.key(kKeyEnter).waitForScreen(Screen::kMemory).waitFor(accepting, "the deal");
        script.key(kKeyRight);  // the ring on the first card
        if (from == From::kMemoryHelp) script.key(kKeyF1).frames(2);
        break;
      case From::kSpeed:
        script.key(kKeyDown).key(kKeyEnter).waitForScreen(Screen::kSpeed);
        script.key(kKeyRight);  // the ring on the first offered card
        break;
    }
  }

  void expectRing(const std::optional<Point>& want) {
    const auto ring = draw_test::focusRing(session.drawnCalls(), {255, 255, 255});
    if (!want) {
      EXPECT_FALSE(ring) << "no key reached the new screen yet";
      return;
    }
    ASSERT_TRUE(ring) << "the ring shows";
    EXPECT_TRUE(ring->holds(want->x, want->y))
        << "the ring's box at " << ring->x << ", " << ring->y << " (" << ring->w << " x " << ring->h
        << ") holds " << want->x << ", " << want->y;
  }
};

TEST_P(ScreenChangeKeys, EachKeyActsOnTheScreenItWasTypedOn) {
  const ChangeCase& c = GetParam();
  Script script(session);
  reach(script, c.from);
  script.then([this, &c] {
    for (int key : c.keys) session.tapKey(key);
    return Script::kNextFrame;
  });
  script.frames(4);
  if (c.closeHelpAfter) script.escape().frames(3);
  script.check([this, &c] {
    EXPECT_EQ(screenName(screenOf(session.grabFrame())), screenName(c.shows));
    expectRing(c.ring);
  });
  script.stop();
  runProgram(script, 800);
}

const Point kFirstCell = cellCentre(0, 0);
const Point kSecondCell = cellCentre(1, 0);

INSTANTIATE_TEST_SUITE_P(
    Keys, ScreenChangeKeys,
    ::testing::Values(
        // The first key on a new screen only shows its ring, on the screen's first place.
        ChangeCase{
            "MenuEnterThenRight", From::kMenu, {kKeyEnter, kKeyRight}, Screen::kMemory, kFirstCell},
        ChangeCase{"MenuDownEnterThenRight",
                   From::kMenu,
                   {kKeyDown, kKeyEnter, kKeyRight},
                   Screen::kSpeed,
                   offerCentre(0)},
        ChangeCase{
            "MenuDownThenEnter", From::kMenu, {kKeyDown, kKeyEnter}, Screen::kSpeed, std::nullopt},
        ChangeCase{"MemoryEscapeThenDown",
                   From::kMemory,
                   {kKeyEscape, kKeyDown},
                   Screen::kMenu,
                   kMemoryZone},
        ChangeCase{"MemoryEscapeThenDownDown",
                   From::kMemory,
                   {kKeyEscape, kKeyDown, kKeyDown},
                   Screen::kMenu,
                   kSpeedZone},
        ChangeCase{"MemoryEscapeThenEnter",
                   From::kMemory,
                   {kKeyEscape, kKeyEnter},
                   Screen::kMenu,
                   kMemoryZone},
        ChangeCase{"SpeedEscapeThenDown",
                   From::kSpeed,
                   {kKeyEscape, kKeyDown},
                   Screen::kMenu,
                   kMemoryZone},
        // Help takes the keys typed after the F1 that opens it, and gives back those typed
        // after the key that closes it.
        ChangeCase{"MemoryF1ThenRight",
                   From::kMemory,
                   {kKeyF1, kKeyRight},
                   Screen::kMemory,
                   kFirstCell,
                   true},
        ChangeCase{"MemoryRightThenF1",
                   From::kMemory,
                   {kKeyRight, kKeyF1},
                   Screen::kMemory,
                   kSecondCell,
                   true},
        ChangeCase{"HelpEscapeThenRight",
                   From::kMemoryHelp,
                   {kKeyEscape, kKeyRight},
                   Screen::kMemory,
                   kSecondCell},
        ChangeCase{"HelpRightThenEscape",
                   From::kMemoryHelp,
                   {kKeyRight, kKeyEscape},
                   Screen::kMemory,
                   kFirstCell}),
    support::caseName);

}  // namespace
}  // namespace zinko_test

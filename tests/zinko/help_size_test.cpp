// Help in windows of other sizes than the game's: the page is drawn in the window's own pixels,
// its glyphs exactly the font's at a whole scale (twice at 2.4 times the game's size, never less
// than once), wrapped where the window is narrow, and saying so where lines had to be left off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/input.h"
#include "tests/support/case_name.h"
#include "tests/support/glyph_text.h"
#include "tests/zinko/zinko_session.h"

namespace zinko_test {
namespace {

using draw_test::findText;
using platform::kKeyF1;

// Words of the rules at the top of every page (whole on any row they land on; "judge" ends a
// line wider than 0.59 times the game's width, so it shows only when wrapped), the last line's
// and the note a cut page ends with.
const std::vector<std::string> kRuleWords = {"number,", "Zinko-Memory:", "judge", "wrong"};
const std::string kLastLineWord = "closes";
const std::string kNoteWord = "Enlarge";

struct SizeCase {
  const char* name;
  int width, height;  // the window: the game's 1024 x 768 times the scale
  int step;           // the font's scale: the window's scale rounded down, at least 1
  bool cut;           // the menu's page, its lines wrapped, needs more rows than the window has
  bool software;      // only the software renderer draws beyond the size a window opened at
};

[[maybe_unused]] void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height;
}

void expectWordAt(const Frame& window, const std::string& word, int scale, bool wanted) {
  const std::vector<draw_test::TextFound> found = findText(window, word, scale);
  if (wanted)
    EXPECT_EQ(found.size(), 1u) << "\"" << word << "\" in whole glyphs at " << scale
                                << " times the font";
  else
    EXPECT_TRUE(found.empty()) << "\"" << word << "\" at " << found.front().x << ","
                               << found.front().y;
}

// Looks for the page's words in the window, each where the layout should leave it.
void expectPageIn(const Frame& window, const SizeCase& c) {
  ASSERT_EQ(window.width, c.width);
  ASSERT_EQ(window.height, c.height);
  expectWordAt(window, "Zinko", 2 * c.step, true);  // the title, twice the lines' size
  for (const std::string& word : kRuleWords) expectWordAt(window, word, c.step, true);
  expectWordAt(window, kLastLineWord, c.step, !c.cut);
  expectWordAt(window, kNoteWord, c.step, c.cut);
}

class HelpSizeTest : public ZinkoSessionTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(HelpSizeTest, ThePageShowsInWholeGlyphsAtAWholeScale) {
  const SizeCase& c = GetParam();
  if (c.software) ::setenv("SDL_RENDER_DRIVER", "software", 1);
  Script script(session);
  script.check([] { ::unsetenv("SDL_RENDER_DRIVER"); })
      .waitForScreen(Screen::kMenu)
      .check([&] { session.setWindowSize(c.width, c.height); })
      .frames(2)
      .key(kKeyF1)
      .frames(2)
      .check([&] {
        const Frame& window = session.grabWindow();
        expectPageIn(window, c);
        const std::filesystem::path folder(SCREENSHOT_DIR);
        std::filesystem::create_directories(folder);
        window.savePng((folder / ("zinko-help-" + std::to_string(c.width) + "x" +
                                  std::to_string(c.height) + ".png"))
                           .string());
      })
      .key(kKeyF1)
      .frames(1)
      .check([&] {
        EXPECT_TRUE(findText(session.grabWindow(), "Zinko-Memory:", c.step).empty())
            << "F1 closed help";
      })
      .escape();
  EXPECT_EQ(runProgram(script, 600), 0);
  ::unsetenv("SDL_RENDER_DRIVER");
}

INSTANTIATE_TEST_SUITE_P(Scales, HelpSizeTest,
                         ::testing::Values(SizeCase{"half", 512, 384, 1, true, false},
                                           SizeCase{"point59", 604, 453, 1, true, false},
                                           SizeCase{"threequarters", 768, 576, 1, false, false},
                                           SizeCase{"own", 1024, 768, 1, false, false},
                                           SizeCase{"twopoint4", 2458, 1843, 2, false, true}),
                         support::caseName);

// A window made smaller while help shows: the next frame lays the page out for its new size.
TEST_F(ZinkoSessionTest, HelpFollowsTheWindowSizeWhileItShows) {
  const SizeCase small{"half", 512, 384, 1, true, false};
  Script script(session);
  script.waitForScreen(Screen::kMenu)
      .check([&] { session.setWindowSize(1024, 768); })
      .key(kKeyF1)
      .frames(2)
      .check([&] { expectWordAt(session.grabWindow(), kNoteWord, 1, false); })
      .check([&] { session.setWindowSize(small.width, small.height); })
      .frames(2)
      .check([&] { expectPageIn(session.grabWindow(), small); })
      .escape()
      .frames(1)
      .escape();
  EXPECT_EQ(runProgram(script, 600), 0);
}

}  // namespace
}  // namespace zinko_test

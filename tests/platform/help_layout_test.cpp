// Where help's page goes in windows of every size: the font in whole steps of its own size, the
// page wrapped at its words when the window is narrow, and cut with a note when it is short.
#include "platform/help/help_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::HelpPage;
using platform::detail::HelpLayout;
using platform::detail::HelpRow;
using platform::detail::layOutHelp;

constexpr int kGameWidth = 640, kGameHeight = 480;
constexpr int kWidest = 60;  // characters of the page's longest line
const std::string kNotice = "Enlarge the window to read all of the help";

// Ten lines of up to 60 characters and a gap: 528 x 287 pixels at the font's own size, margins
// of 24 and the title twice as large.
HelpPage testPage() {
  HelpPage page;
  page.title = "Rules";
  page.lines = {
      "Every word of this page stays whole on the row it lands on.",
      "  An indented line keeps its indent when it is wrapped here.",
      "Short line.",
      "",
      "The fourth line of text runs out to sixty characters wide...",
      "  Five: keys and what they do on this screen, in two places.",
      "Six.",
      "Seven comes next, a line of middling length for the test.",
      "  Eight: F1 or Back opens this help; F11 fills the screen.",
      "Nine, and ten below: the last line of the page is the end.",
      "Ten: the end.",
  };
  return page;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

struct LayoutCase {
  int width, height;
  int step;      // of the whole page; 0: wrapped at the font's own size
  bool cut;      // lines left off, and the note shown
  bool wrapped;  // some line broken over rows
};

[[maybe_unused]] void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height;
}

class HelpLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(HelpLayoutTest, RowsStayWholeInsideThePanelAndNothingIsLostUnsaid) {
  const LayoutCase& c = GetParam();
  const HelpPage page = testPage();
  const HelpLayout layout = layOutHelp(page, c.width, c.height, kGameWidth, kGameHeight);

  // The panel lies in the window; every row in the panel, inside its border, above the next.
  EXPECT_GE(layout.left, 0);
  EXPECT_GE(layout.top, 0);
  EXPECT_LE(layout.left + layout.width, c.width);
  EXPECT_LE(layout.top + layout.height, c.height);
  int below = layout.top + layout.border;
  std::vector<std::string> textWords, noticeWords;
  int wrappedRows = 0;
  for (const HelpRow& row : layout.rows) {
    SCOPED_TRACE(row.text);
    const int width = 8 * static_cast<int>(row.text.size()) * row.scale;
    EXPECT_GE(row.x, layout.left + layout.border);
    EXPECT_LE(row.x + width, layout.left + layout.width - layout.border);
    EXPECT_GE(row.y, below);
    below = row.y + 16 * row.scale;
    EXPECT_LE(below, layout.top + layout.height - layout.border);
    if (row.role == HelpRow::Role::kTitle) {
      EXPECT_EQ(row.text, page.title);
      EXPECT_EQ(row.scale, c.step == 0 ? 2 : 2 * c.step);
    } else {
      EXPECT_EQ(row.scale, c.step == 0 ? 1 : c.step);
    }
    if (row.role != HelpRow::Role::kTitle) {
      std::vector<std::string>& words =
          row.role == HelpRow::Role::kNotice ? noticeWords : textWords;
      for (const std::string& word : wordsOf(row.text)) words.push_back(word);
    }
    const bool pageLine =
        std::find(page.lines.begin(), page.lines.end(), row.text) != page.lines.end();
    wrappedRows += row.role == HelpRow::Role::kText && !pageLine;
  }

  // The page's words in order, each whole: all of them, or the first ones and the note.
  std::vector<std::string> pageWords;
  for (const std::string& line : page.lines)
    for (const std::string& word : wordsOf(line)) pageWords.push_back(word);
  ASSERT_LE(textWords.size(), pageWords.size());
  EXPECT_TRUE(std::equal(textWords.begin(), textWords.end(), pageWords.begin()));
  EXPECT_EQ(layout.cut, c.cut);
  EXPECT_EQ(textWords.size() < pageWords.size(), c.cut);
  EXPECT_EQ(wrappedRows > 0, c.wrapped);
  if (c.cut) {
    const std::vector<std::string> all = wordsOf(kNotice);
    ASSERT_FALSE(noticeWords.empty()) << "a cut page says so";
    ASSERT_LE(noticeWords.size(), all.size());
    EXPECT_TRUE(std::equal(noticeWords.begin(), noticeWords.end(), all.begin()));
  } else {
    EXPECT_TRUE(noticeWords.empty());
  }

  if (c.step > 0) {  // the whole page grown by the step, centred
    const int width = (8 * kWidest + 2 * 24) * c.step;
    EXPECT_EQ(layout.width, width);
    EXPECT_EQ(layout.left, (c.width - width) / 2);
    EXPECT_EQ(layout.height, (2 * 24 + 32 + 9 + 18 * static_cast<int>(page.lines.size())) * c.step);
  }
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, HelpLayoutTest,
    ::testing::Values(LayoutCase{640, 480, 1, false, false},    // the game's own size
                      LayoutCase{1536, 1152, 2, false, false},  // 2.4 times: two steps
                      LayoutCase{1920, 1440, 3, false, false},  // 3 times
                      LayoutCase{1920, 480, 1, false, false},   // wide: the height decides
                      LayoutCase{600, 450, 1, false, false},    // smaller, but room enough
                      LayoutCase{500, 375, 0, false, false},    // narrow margins suffice
                      LayoutCase{400, 480, 0, false, true},     // narrow: wrapped
                      LayoutCase{320, 240, 0, true, true},      // half: wrapped and cut
                      LayoutCase{640, 200, 0, true, false},     // short: cut
                      LayoutCase{100, 60, 0, true, false}),     // tiny: the note, in part
    [](const auto& info) {
      return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

// A word longer than a row goes in pieces, each within the row.
TEST(HelpLayout, AWordLongerThanARowIsBrokenWithinIt) {
  HelpPage page;
  page.title = "T";
  page.lines = {std::string(70, 'x')};
  const HelpLayout layout = layOutHelp(page, 200, 400, kGameWidth, kGameHeight);
  std::string joined;
  for (const HelpRow& row : layout.rows) {
    if (row.role != HelpRow::Role::kText) continue;
    EXPECT_LE(row.x + 8 * static_cast<int>(row.text.size()), layout.left + layout.width);
    for (char ch : row.text)
      if (ch != ' ') joined += ch;
  }
  EXPECT_EQ(joined, page.lines[0]);
  EXPECT_FALSE(layout.cut);
}

}  // namespace

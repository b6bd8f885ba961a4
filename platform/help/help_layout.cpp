#include "platform/help/help_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"
#include "platform/font.h"

namespace platform::detail {

namespace {

// At the font's own size; each grows with the step.
constexpr int kMargin = 24;      // inside the panel, around the text
constexpr int kLineHeight = 18;  // the font's 16 rows and two between lines
constexpr int kTitleScale = 2;
constexpr int kBorder = 2;
// Where the page has to be wrapped or cut, every pixel counts: a narrow margin.
constexpr int kTightMargin = 8;

int columnsOf(const std::string& text) {
  return textWidth(text) / kGlyphWidth;
}

// The line in rows of at most `columns` places, broken between words where it can be; the rows
// after the first are indented two places past the line's own indent.
std::vector<std::string> wrap(const std::string& line, int columns) {
  if (columns <= 0) return {};
  if (columnsOf(line) <= columns) return {line};
  const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
  const std::string more(std::min<std::size_t>(indent + 2, columns / 2), ' ');
  std::vector<std::string> rows;
  std::string row = line.substr(0, std::min<std::size_t>(indent, columns / 2));
  bool rowHasWord = false;
  std::size_t at = indent;
  while (at < line.size()) {
    const std::size_t wordStart = line.find_first_not_of(' ', at);
    if (wordStart == std::string::npos) break;
    const std::size_t wordEnd = std::min(line.find(' ', wordStart), line.size());
    const std::string spaces = line.substr(at, wordStart - at);
    std::string word = line.substr(wordStart, wordEnd - wordStart);
    at = wordEnd;
    if (rowHasWord && columnsOf(row) + columnsOf(spaces) + columnsOf(word) <= columns) {
      row += spaces + word;
      continue;
    }
    if (rowHasWord) {
      rows.push_back(row);
      row = more;
    }
    // A word longer than a row goes in pieces.
    while (columnsOf(row) + columnsOf(word) > columns) {
      const std::size_t room = static_cast<std::size_t>(std::max(1, columns - columnsOf(row)));
      rows.push_back(row + word.substr(0, room));
      word.erase(0, room);
      row = more;
    }
    row += word;
    rowHasWord = true;
  }
  if (rowHasWord) rows.push_back(row);
  return rows;
}

int widestOf(const std::vector<std::string>& lines) {
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, textWidth(line));
  return widest;
}

// Puts the panel around rows given relative to its inner corner, centred in the window.
HelpLayout centre(HelpLayout layout, int windowWidth, int windowHeight, int margin) {
  layout.left = (windowWidth - layout.width) / 2;
  layout.top = std::max(0, (windowHeight - layout.height) / 2);
  for (HelpRow& row : layout.rows) {
    row.x += layout.left + margin;
    row.y += layout.top + margin;
  }
  return layout;
}

// The whole page with everything grown by `step`, or nothing when it does not fit.
bool layOutWhole(const HelpPage& page, int windowWidth, int windowHeight, int step,
                 HelpLayout& layout) {
  const int margin = kMargin * step, line = kLineHeight * step;
  const int titleHeight = kGlyphHeight * kTitleScale * step;
  layout = HelpLayout{};
  layout.step = step;
  layout.border = kBorder * step;
  layout.width =
      std::max(textWidth(page.title) * kTitleScale, widestOf(page.lines)) * step + 2 * margin;
  layout.height = 2 * margin + titleHeight + line / 2 + static_cast<int>(page.lines.size()) * line;
  if (layout.width > windowWidth || layout.height > windowHeight) return false;
  layout.rows.push_back({page.title, 0, 0, kTitleScale * step, HelpRow::Role::kTitle});
  int y = titleHeight + line / 2;
  for (const std::string& text : page.lines) {
    if (!text.empty()) layout.rows.push_back({text, 0, y, step, HelpRow::Role::kText});
    y += line;
  }
  layout = centre(std::move(layout), windowWidth, windowHeight, margin);
  return true;
}

// The page at the font's own size in a window too small for it: wrapped to the window's width;
// what does not fit below is left off, and the foot of the page says so.
HelpLayout layOutTight(const HelpPage& page, int windowWidth, int windowHeight) {
  HelpLayout layout;
  const int margin = kTightMargin;
  const int innerWidth = std::max(0, windowWidth - 2 * margin);
  const int innerHeight = std::max(0, windowHeight - 2 * margin);
  const int columns = innerWidth / kGlyphWidth;

  const int titleScale = textWidth(page.title) * kTitleScale <= innerWidth ? kTitleScale : 1;
  const std::vector<std::string> title = wrap(page.title, innerWidth / (kGlyphWidth * titleScale));
  const int titleLine = kGlyphHeight * titleScale;
  std::vector<std::string> body;
  for (const std::string& line : page.lines) {
    if (line.empty()) {
      body.emplace_back();
      continue;
    }
    for (std::string& row : wrap(line, columns)) body.push_back(std::move(row));
  }
  const int gap = kLineHeight / 2;
  const int titleHeight = static_cast<int>(title.size()) * titleLine + gap;
  const int bodyHeight = static_cast<int>(body.size()) * kLineHeight;

  std::vector<std::string> notice;
  int room = innerHeight;
  bool showTitle = true;
  std::size_t bodyShown = body.size();
  if (titleHeight + bodyHeight > innerHeight) {
    // Saying that the page goes on comes first, then the title, then as many lines as fit.
    layout.cut = true;
    notice = wrap(kEnlargeForHelp, columns);
    const int noticeFits = std::min<int>(static_cast<int>(notice.size()), room / kLineHeight);
    notice.resize(std::max(0, noticeFits));
    room -= noticeFits * kLineHeight + gap;
    showTitle = titleHeight <= room;
    if (showTitle) room -= titleHeight;
    bodyShown = static_cast<std::size_t>(std::max(0, room / kLineHeight));
    while (bodyShown > 0 && body[bodyShown - 1].empty()) --bodyShown;
  }

  int y = 0, widest = 0;
  if (showTitle) {
    for (const std::string& text : title) {
      layout.rows.push_back({text, 0, y, titleScale, HelpRow::Role::kTitle});
      widest = std::max(widest, textWidth(text) * titleScale);
      y += titleLine;
    }
    y += gap;
  }
  for (std::size_t i = 0; i < bodyShown; ++i) {
    if (!body[i].empty()) layout.rows.push_back({body[i], 0, y, 1, HelpRow::Role::kText});
    widest = std::max(widest, textWidth(body[i]));
    y += kLineHeight;
  }
  if (!notice.empty()) {
    y += gap;
    for (const std::string& text : notice) {
      layout.rows.push_back({text, 0, y, 1, HelpRow::Role::kNotice});
      widest = std::max(widest, textWidth(text));
      y += kLineHeight;
    }
  }
  layout.width = std::min(windowWidth, widest + 2 * margin);
  layout.height = std::min(windowHeight, y + 2 * margin);
  return centre(std::move(layout), windowWidth, windowHeight, margin);
}

}  // namespace

HelpLayout layOutHelp(const HelpPage& page, int windowWidth, int windowHeight, int gameWidth,
                      int gameHeight) {
  if (gameWidth <= 0 || gameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {};
  // The step the picture's scale allows, so that the page keeps its place over the picture.
  const double scale = std::min(static_cast<double>(windowWidth) / gameWidth,
                                static_cast<double>(windowHeight) / gameHeight);
  HelpLayout layout;
  for (int step = std::max(1, static_cast<int>(std::floor(scale + 1e-9))); step >= 1; --step)
    if (layOutWhole(page, windowWidth, windowHeight, step, layout)) return layout;
  return layOutTight(page, windowWidth, windowHeight);
}

}  // namespace platform::detail

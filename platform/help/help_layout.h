#pragma once
// Where help's page goes in the window, in the window's own pixels: the font grows by whole
// steps with the window (never below its own size), so every glyph keeps whole pixels at any
// window size. A page too large for the window is wrapped at its words; what still does not fit
// is left off, and the page says so.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <string>
#include <vector>

#include "platform/help.h"

namespace platform::detail {

// Said at the foot of a page the window is too small for.
inline constexpr const char* kEnlargeForHelp = "Enlarge the window to read all of the help";

struct HelpRow {
  enum class Role { kTitle, kText, kNotice };
  std::string text;
  int x = 0, y = 0;  // the top-left corner of its first glyph
  int scale = 1;     // whole steps of the font
  Role role = Role::kText;
};

struct HelpLayout {
  int left = 0, top = 0, width = 0, height = 0;  // the panel
  int border = 2;
  int step = 1;  // the font's step for the page's lines
  std::vector<HelpRow> rows;
  bool cut = false;  // lines were left off
};

// The page in a window of windowWidth x windowHeight pixels showing a game of gameWidth x
// gameHeight pixels, scaled to fit.
HelpLayout layOutHelp(const HelpPage& page, int windowWidth, int windowHeight, int gameWidth,
                      int gameHeight);

}  // namespace platform::detail

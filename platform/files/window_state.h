#pragma once
// The window as the player left it, kept between runs in a small text file of their own:
//   size 1000 700
//   position 40 60
//   maximised yes
//   full-screen no
// The size is that of the window's drawing area when neither maximised nor full screen; the
// position (where the window system tells it) is that of its frame's top-left corner.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

struct WindowPlacement {
  int width = 0, height = 0;
  bool hasPosition = false;
  int x = 0, y = 0;
  bool maximised = false;
  bool fullScreen = false;

  bool operator==(const WindowPlacement&) const = default;
};

struct Rectangle {
  int x = 0, y = 0, width = 0, height = 0;
};

// The file's text; and back. A file that is not wholly what formatPlacement writes (lines it
// does not know of aside) gives nothing.
std::string formatPlacement(const WindowPlacement& placement);
std::optional<WindowPlacement> parsePlacement(std::string_view text);

// Where the window of the program with this id is kept: $XDG_STATE_HOME/<id>/window, by default
// under ~/.local/state. Empty without an id fit for a folder name, or without a home.
std::string placementPath(const std::string& appId);

// A small file the platform keeps for the player under $XDG_STATE_HOME/<id>/: its text, nothing
// when it is missing, not a regular file, behind another user's link, unreadable or over
// `largest` bytes. Saved whole or not at all (a new file renamed over the old one), folders
// made. The folder <id> is used only when it is the player's own, not a link, and no one else
// may write it; otherwise nothing in it is read or written. A file that may not be written, or
// a folder that may not be used, is left alone, with one line on standard error naming `what`
// was not kept and why; a folder that cannot be had at all is passed over quietly.
std::optional<std::string> loadKeptText(const std::string& path, std::size_t largest);
bool saveKeptText(const std::string& path, const std::string& text, const char* what);

// The file read and parsed; nothing when it is missing, unreadable, too large or damaged.
std::optional<WindowPlacement> loadPlacement(const std::string& path);
// Writes the file whole or not at all (a new file renamed over the old one), making its folders.
bool savePlacement(const std::string& path, const WindowPlacement& placement);

// What may open from a placement read back: the size at least a quarter of the game's own and at
// most the desktop's room (`desktops`, the first the main one); a position kept only when the
// window's top lies well inside one of them, so its title bar can be reached.
WindowPlacement boundPlacement(WindowPlacement placement, int ownWidth, int ownHeight,
                               const std::vector<Rectangle>& desktops);

// Where and how the window opens: as the player left it in an earlier run, within what the
// desktop has room for; at the game's own size, centred, the first time or when what was kept
// cannot be used. `fullScreen` is the game's own wish.
struct WindowOpening {
  bool centred = true;
  int x = 0, y = 0;
  int width = 0, height = 0;
  bool maximised = false, fullScreen = false;
  // Maximised once the window is shown rather than as it is made (see windowOpened).
  bool maximiseWhenShown = false;
};
WindowOpening windowOpening(int width, int height, bool fullScreen);

}  // namespace platform::detail

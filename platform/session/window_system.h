#pragma once
// Which window system the program's window lives in, told apart in this one place: the window
// system decides whether a window is told its place, how the display's loss shows and where the
// pointer is read on the desktop.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

namespace platform::detail {

enum class WindowSystem {
  kNone,       // no video started
  kX11,        // an X server (XWayland too)
  kWayland,    // a Wayland compositor, which tells no window its place
  kOffscreen,  // drawn where nobody sees it (SDL's offscreen, dummy and evdev drivers)
  kOther,      // any other of SDL's drivers (KMS/DRM and the like)
};

// The window system SDL's video runs on now.
WindowSystem windowSystem();
// The window system of an SDL video driver's name; nullptr for none.
WindowSystem windowSystemOfDriver(const char* driver);

}  // namespace platform::detail

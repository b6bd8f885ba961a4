#pragma once
// How the desktop knows the game's window: the id its desktop entry is installed under, and its
// own icon. Give both before the window opens.
#include <cstddef>

namespace platform {

// The desktop entry's id without ".desktop" (such as "org.example.game"): the window's class on
// X11 (name and class alike) and its app id on Wayland, so a dock ties the window to its
// launcher; and the folder under $XDG_STATE_HOME where the window's size and state are kept
// between runs. Without an id the window takes the program's name and nothing is kept.
void setApplicationId(const char* id);
// The window's icon, as the bytes of a PNG picture; the bytes must last as long as the program
// (a picture built into it).
void setApplicationIcon(const unsigned char* png, std::size_t size);

}  // namespace platform

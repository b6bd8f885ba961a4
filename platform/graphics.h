#pragma once
// The one game window: opening it, showing frames at a steady pace, the close request.

namespace platform {

// Title for the window opened next; without one the window takes the program's file name.
void setApplicationTitle(const char* title);

// Opens a window whose drawing area is exactly width x height and makes it the drawing target.
// depth 0 asks for a window on the desktop; refreshRate is the pace of flipFrame(-1). Whatever
// size the window is given later (or full screen, toggled with F11), the game keeps drawing and
// reading the pointer in width x height pixels, scaled to fit with bars around.
// Without a display to show the window on, or without an accelerated renderer, the program
// says so on standard error and exits non-zero.
void openGraphicsWindow(int width, int height, int depth = 0, int refreshRate = 60, int flags = 0);

// Shows the drawn frame: sync 1 waits for the display's vertical blank, -1 paces frames in
// software (refreshRate frames a second, a late frame does not catch up), 0 shows at once.
void flipFrame(int sync);
// Fills the frame with black.
void clearFrame();
void hideMousePointer();
// Whether the window was asked to close since the previous query; the query clears it.
bool closeRequested();

}  // namespace platform

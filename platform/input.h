#pragma once
// Polled input. Hit counts count released-to-pressed changes since the previous query of the
// same key or button and are cleared by the query; key repeat counts nothing.
// The window's messages are read once a frame, at the first query after a frame is shown or the
// program waits (sleep, TTimer::Wait): the queries of one frame all see the input as it stood
// then. Asking again what was already answered reads the messages again, so a loop that polls
// without showing frames still sees new input.

namespace platform {

// The keys and buttons the games use. Keys go by their virtual-key codes (letters and digits by
// their capitals, F1-F12 112-123), buttons by number (2 right, 3 middle). A game pad's B counts
// as Escape (see focus.h for the rest of the pad).
enum KeyCode : int {
  kKeyEnter = 13,
  kKeyEscape = 27,
  kKeySpace = 32,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyF1 = 112,
};
enum MouseButton : int { kMouseLeft = 1 };

int keyHits(int keyCode);
int mouseHits(int button);
bool keyHeld(int keyCode);
bool mouseButtonHeld(int button);
// Pointer position in window pixels, (0, 0) until the pointer first moves.
int mouseX();
int mouseY();

// Handles every pending window message (input, activation, close) and acts on a stop signal
// caught meanwhile. The queries call it when they must (see above), and flipFrame when a frame
// asked for no input; the games never need to call it.
void pumpMessages();

}  // namespace platform

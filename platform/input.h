#pragma once
// Polled input. Hit counts count released-to-pressed changes since the previous query of the
// same key or button and are cleared by the query; key repeat counts nothing.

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
// caught meanwhile. Called by every query and while waiting; the games never need to call it.
void pumpMessages();

}  // namespace platform

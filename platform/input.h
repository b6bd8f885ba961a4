#pragma once
// Polled input. Hit counts count released-to-pressed changes since the previous query of the
// same key or button and are cleared by the query; key repeat counts nothing.

namespace platform {

// Virtual-key codes of the keys the games use.
enum KeyCode : int {
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEscape = 27,
  kKeySpace = 32
};
enum MouseButton : int { kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 3 };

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

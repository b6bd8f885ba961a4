#pragma once
// Polled input. Hit counts count released-to-pressed changes since the previous query of the
// same key or button and are cleared by the query; key repeat counts nothing.

namespace platform {

// The keys and buttons the games use. Keys go by their virtual-key codes (letters and digits by
// their capitals, F1-F12 112-123, arrows 37-40), buttons by number (2 right, 3 middle).
enum KeyCode : int { kKeyEscape = 27 };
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

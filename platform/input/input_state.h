#pragma once
// The input room's state and what it offers the other rooms: keys, buttons and the pointer, the
// focus of play without a pointer, game pads, and the reading of the window system's messages.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/focus.h"

namespace platform::detail {

// A key or button: held now, and presses since the last query of its hits.
struct Switch {
  bool held = false;
  int hits = 0;

  void press() {
    if (!held) ++hits;  // a held press counts once
    held = true;
  }
  void release() { held = false; }
};

// Keys and pad buttons that press the left button at the focus, by bit.
enum Activator : unsigned { kByEnter = 1, kBySpace = 2, kByPadA = 4 };

// Where the pointer stands on the desktop, and how far apart two readings may lie and still be
// the same place (a place read back from the game's pixels is only known to a window pixel).
struct DesktopPoint {
  double x = 0, y = 0, slack = 1;
};

// The focus of play without a pointer (see focus.h).
struct FocusState {
  bool shown = false;            // drawn by the game
  bool leads = false;            // the pointer reads at the focus point, not the mouse's
  int x = 0, y = 0;              // the focus point, in the game's pixels
  int leftX = 0, leftY = 0;      // where the pointer stays once the focus hides for a new screen
  std::vector<FocusMove> moves;  // asked since the game last took them
  // Keys act in the order typed even when several come in one frame: a press waits while moves
  // typed before it are not yet taken, and moves wait after a press of the same frame.
  struct Held {
    enum class Kind { kMove, kDown, kUp } kind;
    FocusMove move;
    Activator by;
  };
  std::vector<Held> held;       // typed after one of those, oldest first
  bool pressedInFrame = false;  // a press reached the game since the messages were read
  int framesHeld = 0;           // frames the oldest held key has waited
  DesktopPoint desktop;         // the pointer on the desktop as the focus took the lead
  // When the window last changed its size or state (microsecond clock), where the window system
  // tells no window's place; kNever before any change.
  static constexpr std::int64_t kNever = INT64_MIN;
  std::int64_t windowChangedAt = kNever;
};

struct InputState {
  std::unordered_map<int, Switch> keys;  // by virtual-key code
  Switch buttons[8];                     // by button number, 1 the left
  int x = 0, y = 0;                      // the mouse pointer, in the game's pixels
  bool closeFlag = false;                // a close request since the last query
  unsigned activators = 0;               // Activator bits holding the left button at the focus
  FocusState focus;
  // The event queue is read once a frame, not at every query: a query reads it when a frame was
  // shown or the program waited since it was last read (`stale`), or when the same query was
  // already answered since then (a loop that polls without showing frames).
  bool stale = true;
  std::vector<std::pair<int, int>> asked;  // queries answered since the queue was read: kind, code
  std::uint64_t messageReads = 0;          // times the window system's messages were read

  void forgetPresses() {
    keys.clear();
    for (Switch& button : buttons) button = Switch{};
    activators = 0;
    focus.held.clear();
    focus.pressedInFrame = false;
  }
};

// One open game pad: what it holds is its own, whatever the other pads do.
struct Pad {
  SDL_GameController* controller = nullptr;
  bool holdsA = false;
  bool dpad[4] = {};   // by FocusMove
  bool stick[4] = {};  // the left stick out past its threshold, by FocusMove
  // The direction held last walks on as a held arrow key does, until it is let go.
  bool repeating = false;
  FocusMove repeated = FocusMove::kLeft;
  std::int64_t heldSince = 0;  // microseconds, on the unbroken clock
  std::int64_t repeatsMade = 0;
};

// Open game pads, by joystick instance, and the desktop's key repeat their directions follow.
struct Pads {
  bool tried = false;    // the game-controller subsystem was asked for, after the first frame
  bool started = false;  // and is up
  std::unordered_map<int, Pad> open;
  int repeatDelay = 0, repeatInterval = 0;  // milliseconds; 0 until the pads start
};

// Virtual-key code of an SDL key, 0 when the key has none; and back.
int virtualKeyOf(SDL_Keycode key);
SDL_Keycode sdlKeyOf(int virtualKey);

// Play without a pointer: a focus key from the keyboard or a pad shows the focus or moves it;
// Enter, Space and the pad's A press and release the left button at the focus; the mouse
// takes the pointer back.
void focusKey(FocusMove move, bool repeat = false);
void activatorDown(Activator by);
void activatorUp(Activator by);
void mouseTookOver();
// The pointer reads at the focus from now on (see focus.h).
void lead();
// The pointer on the desktop, given where it is in the game's pixels: the window system's own
// answer where it has one, else the window's place plus the pointer's place inside it.
DesktopPoint desktopPointer(int gameX, int gameY);
// The window changed its size or state (full screen, maximised, back): where the window system
// tells no window's place, the pointer's reports just after only mark where it now rests.
void windowChanging();
// A new frame's messages are about to be read: keys held back from the last one go first.
void focusFrameStarts();
// A key of the game's was pressed: it may change the screen, so focus keys typed after it wait
// for the frame that has read it.
void gamePressed();

// Game pads: started once the first frame is shown, each opened as it comes; their events become
// focus keys, presses and help. closePads lets every pad go.
void startPads();
bool handlePadEvent(const SDL_Event& event);
// Held pad directions walk on at the desktop's key-repeat delay and rate: the moves due by now.
void repeatPadDirections();
// When the next of those moves falls due (microseconds, on the unbroken clock), if a direction is
// held: a sleeping screen wakes for it.
std::optional<std::int64_t> nextPadRepeat();
void closePads();

// The event queue may hold input the state has not seen (a frame was shown, the program
// waited): the next query reads it.
void inputMayBeBehind();
// Reads the window system's messages if input may be behind (see InputState); otherwise takes
// only the events SDL already holds.
void catchUpInput();

}  // namespace platform::detail

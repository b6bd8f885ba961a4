#include "platform/focus.h"

#include "platform/frame/state.h"
#include "platform/input.h"

namespace platform {

namespace {

detail::FocusState& focus() {
  return detail::state().input.focus;
}

// A game that never takes its moves must not make them pile up.
constexpr std::size_t kMostMovesKept = 32;

// Puts the whole drawing state back, matrix included.
class KeepCanvas {
 public:
  KeepCanvas() : kept_(currentCanvas()) {}
  ~KeepCanvas() { detail::state().canvas = kept_; }
  KeepCanvas(const KeepCanvas&) = delete;
  KeepCanvas& operator=(const KeepCanvas&) = delete;

 private:
  TCanvas kept_;
};

void outline(int x, int y, int w, int h, int thickness) {
  const int t = thickness;
  drawRectangle(x - t, y - t, w + 2 * t, t);
  drawRectangle(x - t, y + h, w + 2 * t, t);
  drawRectangle(x - t, y, t, h);
  drawRectangle(x + w, y, t, h);
}

}  // namespace

bool focusShown() {
  detail::catchUpInput();
  return focus().shown;
}

void hideFocus() {
  // The game goes on naming focus points for the new screen; the pointer stays put meanwhile.
  if (focus().shown) {
    focus().leftX = focus().x;
    focus().leftY = focus().y;
  }
  focus().shown = false;
  focus().moves.clear();
}

void showFocus() {
  focus().shown = true;
  detail::lead();
}

void setFocusPoint(int x, int y) {
  focus().x = x;
  focus().y = y;
}

std::vector<FocusMove> takeFocusMoves() {
  detail::catchUpInput();
  std::vector<FocusMove> moves;
  moves.swap(focus().moves);
  return moves;
}

void drawFocusRing(int x, int y, int w, int h, Rgb light, Rgb dark) {
  KeepCanvas keep;
  selectRotationAndScale(0, 1, 1);
  selectBlendMode(kAlpha);
  selectAlpha(1.0);
  constexpr int kLightWidth = 3, kDarkWidth = 2;
  selectColour(light.red, light.green, light.blue);
  outline(x, y, w, h, kLightWidth);
  selectColour(dark.red, dark.green, dark.blue);
  outline(x - kLightWidth, y - kLightWidth, w + 2 * kLightWidth, h + 2 * kLightWidth, kDarkWidth);
}

namespace detail {

// The pointer reads at the focus from now on, until the mouse leaves where it stands now.
void lead() {
  FocusState& f = focus();
  if (f.leads) return;
  f.leads = true;
  const InputState& input = state().input;
  f.desktop = desktopPointer(input.x, input.y);
}

namespace {

using Held = FocusState::Held;

// A key that only waits this long for the game to take the moves before it: a screen that
// never takes moves must not lose Enter.
constexpr int kMostFramesHeld = 2;

bool helpOpen() {
  return helpTakesKeys();
}

void hold(Held key) {
  FocusState& f = focus();
  if (f.held.empty()) f.framesHeld = 0;
  f.held.push_back(key);
}

void moveNow(FocusMove move, bool repeat) {
  FocusState& f = focus();
  if (!f.shown) {
    // The first key shows where the focus is; a repeat of it must not move it yet.
    if (repeat) return;
    showFocus();
    return;
  }
  lead();
  if (f.moves.size() < kMostMovesKept) f.moves.push_back(move);
}

void downNow(Activator by) {
  InputState& input = state().input;
  FocusState& f = input.focus;
  if (!f.shown) {
    showFocus();
    return;
  }
  lead();
  // Several keys held together are one held button.
  if (input.activators == 0) {
    input.buttons[kMouseLeft].press();
    f.pressedInFrame = true;
  }
  input.activators |= by;
}

void upNow(Activator by) {
  InputState& input = state().input;
  if (!(input.activators & by)) return;
  input.activators &= ~by;
  if (input.activators == 0) input.buttons[kMouseLeft].release();
}

// A press acts where the pointer reads, so it waits until the game has taken the moves typed
// before it; a move or a press waits for the next frame after a press, so that the first press
// reads at the old place and what follows it acts on the screen that press led to.
void act(const Held& key, bool waitedEnough) {
  FocusState& f = focus();
  const bool waiting = !f.held.empty();
  switch (key.kind) {
    case Held::Kind::kMove:
      if (waiting || f.pressedInFrame) return hold(key);
      return moveNow(key.move, false);
    case Held::Kind::kDown:
      if (waiting || f.pressedInFrame || (!f.moves.empty() && !waitedEnough)) return hold(key);
      return downNow(key.by);
    case Held::Kind::kUp:
      if (waiting) return hold(key);
      return upNow(key.by);
  }
}

}  // namespace

void focusKey(FocusMove move, bool repeat) {
  // Help takes every key and the stick: nothing it swallowed may show the focus afterwards.
  if (helpOpen()) return;
  // A repeat that would wait is dropped: it only stands for the key still being held.
  if (repeat && (!focus().held.empty() || focus().pressedInFrame)) return;
  if (repeat) return moveNow(move, true);
  act({Held::Kind::kMove, move, Activator{}}, false);
}

void activatorDown(Activator by) {
  if (helpOpen()) return;
  act({Held::Kind::kDown, FocusMove::kLeft, by}, false);
}

void activatorUp(Activator by) {
  act({Held::Kind::kUp, FocusMove::kLeft, by}, false);
}

void focusFrameStarts() {
  FocusState& f = focus();
  f.pressedInFrame = false;
  if (f.held.empty() || helpOpen()) return;
  const int waited = f.framesHeld + 1;
  std::vector<Held> keys;
  keys.swap(f.held);
  for (const Held& key : keys) act(key, waited >= kMostFramesHeld);
  // Keys that all waited again keep their count; after one went through, the rest start anew.
  f.framesHeld = f.held.size() == keys.size() ? waited : 0;
}

void gamePressed() {
  focus().pressedInFrame = true;
}

void mouseTookOver() {
  FocusState& f = focus();
  f.shown = false;
  f.leads = false;
  f.moves.clear();
  // Keys still waiting were meant for the focus the mouse took away; a release still lets go.
  std::vector<Held> keys;
  keys.swap(f.held);
  for (const Held& key : keys)
    if (key.kind == Held::Kind::kUp) upNow(key.by);
}

}  // namespace detail

}  // namespace platform

#include "platform/focus.h"

#include "platform/detail/state.h"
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

void focusKey(FocusMove move, bool repeat) {
  FocusState& f = focus();
  if (!f.shown) {
    // The first key shows where the focus is; a repeat of it must not move it yet.
    if (repeat) return;
    f.shown = true;
    f.leads = true;
    return;
  }
  f.leads = true;
  if (f.moves.size() < kMostMovesKept) f.moves.push_back(move);
}

void activatorDown(Activator by) {
  InputState& input = state().input;
  FocusState& f = input.focus;
  if (!f.shown) {
    f.shown = true;
    f.leads = true;
    return;
  }
  f.leads = true;
  // Several keys held together are one held button.
  if (input.activators == 0) input.buttons[kMouseLeft].press();
  input.activators |= by;
}

void activatorUp(Activator by) {
  InputState& input = state().input;
  if (!(input.activators & by)) return;
  input.activators &= ~by;
  if (input.activators == 0) input.buttons[kMouseLeft].release();
}

void mouseTookOver() {
  FocusState& f = focus();
  f.shown = false;
  f.leads = false;
  f.moves.clear();
}

}  // namespace detail

}  // namespace platform

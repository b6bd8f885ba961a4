#include "zinko/focus.h"

#include <algorithm>

#include "platform/focus.h"
#include "platform/help.h"
#include "platform/input.h"
#include "zinko/help.h"
#include "zinko/layout.h"
#include "zinko/sounds.h"
#include "zinko/speech.h"

namespace zinko {

namespace {

constexpr platform::Rgb kRingLight{255, 255, 255};
constexpr platform::Rgb kRingDark{kBandColour.r, kBandColour.g, kBandColour.b};

// The menu's click zones, the black strips between the bands.
constexpr Box kBands[] = {kMemoryZone, kSpeedZone};
// After a Zinko-Speed choice a press anywhere deals the next round: the focus waits on the
// triple on top.
constexpr Box kNextRound{330, 230, 340, 140};

int wrap(int value, int count) {
  return (value % count + count) % count;
}

void step(platform::FocusMove move) {
  using platform::FocusMove;
  const int dx = move == FocusMove::kLeft ? -1 : move == FocusMove::kRight ? 1 : 0;
  const int dy = move == FocusMove::kUp ? -1 : move == FocusMove::kDown ? 1 : 0;
  noteFocusMove();
  switch (screenShown) {
    case Screen::kMenu:
      focusBand = dy < 0 ? 0 : dy > 0 ? 1 : focusBand;
      break;
    case Screen::kSpeed:
      if (chosen == 0) focusOffer = std::clamp(focusOffer + dx, 0, kOfferSize - 1);
      break;
    case Screen::kMemory:
      focusColumn = wrap(focusColumn + dx, kGridSide);
      focusRow = wrap(focusRow + dy, kGridSide);
      break;
  }
}

Box focusBox() {
  switch (screenShown) {
    case Screen::kMenu:
      return kBands[focusBand];
    case Screen::kSpeed:
      return chosen == 0 ? offerBox(focusOffer) : kNextRound;
    case Screen::kMemory:
    default:
      return cellBox(focusColumn, focusRow);
  }
}

}  // namespace

void enterScreen(Screen screen) {
  soundScreenEntered(screenShown, screen);
  screenShown = screen;
  screenFresh = true;
  focusBand = focusOffer = focusColumn = focusRow = 0;
  platform::hideFocus();
  platform::setHelp([screen] { return helpFor(screen); });
}

void focusFrame() {
  for (platform::FocusMove move : platform::takeFocusMoves()) {
    step(move);
    soundFocusMoved(focusBox().centre().x);
  }
  const Box box = focusBox();
  const Point middle = box.centre();
  platform::setFocusPoint(middle.x, middle.y);
  if (platform::focusShown())
    platform::drawFocusRing(box.x, box.y, box.w, box.h, kRingLight, kRingDark);
  speakFrame();
}

void forgetKeysTypedBefore() {
  if (!screenFresh) return;
  screenFresh = false;
  for (int key : {'1', '2', '3', '4', 'T', 'S'}) platform::keyHits(key);
}

void pickByNumber() {
  for (int position = 0; position < kOfferSize; ++position) {
    if (platform::keyHits('1' + position) == 0) continue;
    // A click on that card, as the frame's poll would have seen it.
    const Point middle = offerCentre(position);
    if (chosen == 0) focusOffer = position;
    // A key picked: the focus shows where the next press deals, so Enter goes on from here.
    platform::showFocus();
    mouseX = middle.x;
    mouseY = middle.y;
    mouseHit += 1;
  }
}

}  // namespace zinko

#include "zinko/frame.h"

#include <memory>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace zinko {

namespace {
constexpr int kAnimationRate = 30;  // card animation steps per second at most
constexpr int kSoftwarePacing = -1;
}  // namespace

void pollInput() {
  mouseX = platform::mouseX();
  mouseY = platform::mouseY();
  mouseHit = platform::mouseHits(platform::kMouseLeft);
  escapeHit = platform::keyHits(platform::kKeyEscape);
}

// Reports at most one tick a call: when frames come late the cards slow down rather than jump.
int timerTick() {
  if (!animationTimer) {
    animationTimer = std::make_unique<platform::TTimer>(kAnimationRate);
    lastTicks = animationTimer->Ticks();
  }
  if (animationTimer->Ticks() <= lastTicks) return 0;
  lastTicks = animationTimer->Ticks();
  return 1;
}

int inRect(int px, int py, int x, int y, int w, int h) {
  return (x < px && px < x + w && y < py && py < y + h) ? 1 : 0;
}

void selectColour(const Colour& colour) {
  platform::selectColour(colour.r, colour.g, colour.b);
}

void takeTick() {
  timerTick();
}

bool deckTurning() {
  for (const Knt& card : deck) {
    if (card.iM() == 1) return true;
  }
  return false;
}

void showFrame() {
  platform::flipFrame(kSoftwarePacing);
  platform::clearFrame();
}

}  // namespace zinko

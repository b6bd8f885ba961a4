// Helpers every screen shares: the match rule, the hit test, the input poll and the tick.
#include "platform/input.h"
#include "zinko/game.h"
#include "zinko/globals.h"

namespace zinko {

namespace {
constexpr int kAnimationRate = 30;  // card animation steps per second at most
}  // namespace

// Every attribute must be all equal or all different over the three cards; with values 0-2
// that is a sum divisible by three.
int isMatch(int a, int b, int c) {
  const Knt& x = deck[a];
  const Knt& y = deck[b];
  const Knt& z = deck[c];
  if ((x.an + y.an + z.an) % 3 != 0) return 0;
  if ((x.ad + y.ad + z.ad) % 3 != 0) return 0;
  if ((x.fa + y.fa + z.fa) % 3 != 0) return 0;
  if ((x.fm + y.fm + z.fm) % 3 != 0) return 0;
  return 1;
}

int inRect(int px, int py, int x, int y, int w, int h) {
  return (x < px && px < x + w && y < py && py < y + h) ? 1 : 0;
}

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

}  // namespace zinko

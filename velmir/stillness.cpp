#include "velmir/stillness.h"

#include "platform/clock.h"
#include "velmir/globals.h"

namespace velmir {

namespace {

// What o::Updt does to a shift each frame.
constexpr float kShiftDecay = 0.91f;

// Whether a shift of this size, or of the size it had a frame ago, still moves a picture drawn at
// place + shift.
bool Moves(float place, float shift) {
  constexpr float kFrameAgo = 1.2f;  // more than 1 / kShiftDecay
  return place + shift * kFrameAgo != place;
}

bool InMoversHand(const o* obj) {
  for (const o* card : plrs[turn].crd) {
    if (card == obj) return true;
  }
  return false;
}

// Shifts that o::Updt decays each frame: every object's but the hovered one's on the game
// screens, where the hovered card keeps its rise.
bool Fades(const o* obj) {
  return scr == kStartScreen || obj != hov;
}

}  // namespace

bool TableStill() {
  // The start screen's emblem sways for ever; the computer answers in the next frame.
  if (scr == kStartScreen) return false;
  if (scr == kOnePlayerGame && turn == 2) return false;
  // A held button scrolls or presses on; a hovered label's highlight sways.
  if (clk != 0) return false;
  if (hov && !hov->txt.empty()) return false;
  // The mover's hovered card rises until it stands 20 pixels up.
  if (hov && scr != kGameOver && hov->oy > -20 && InMoversHand(hov)) return false;
  // A fading shift moves a shown picture until it is too small to change where the picture is
  // drawn (o::Drw draws at px + ox): from then on it fades below anything a frame can show. The
  // frame just drawn used the shift before this frame's fading, a step larger.
  for (const o* obj : objs) {
    if (!obj || obj->a <= 0 || !obj->img || !Fades(obj)) continue;
    if (Moves(obj->px, obj->ox) || Moves(obj->py, obj->oy)) return false;
  }
  return true;
}

void SleptFrame() {
  for (o* obj : objs) {
    if (!obj || !Fades(obj)) continue;
    obj->ox *= kShiftDecay;
    obj->oy *= kShiftDecay;
  }
}

void AfterSleep() {
  // The next frame seeds its random draws with the clock the last slept frame read.
  tms = platform::millisecondClock();
  tmsRun = tmsFollower.follow(tms);
}

}  // namespace velmir

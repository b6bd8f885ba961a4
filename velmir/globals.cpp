/*
 * Empties the scene and puts the game's shared state back to its starting values; images, objects
 * and the timer must then be made again, as Main does, before LoopFrame can run.
 */
#include "velmir/globals.h"

namespace velmir {

void reset() {
  // The registry goes first: objects point at images but never own them.
  objs.fill(nullptr);
  objStore.clear();
  for (auto& image : imgs) image.reset();
  lbl.fill(std::string());

  scr = kStartScreen;
  clk = 0;
  mx = my = 0;
  tms = 0;
  tmsRun = 0;
  tmsFollower = platform::TClockFollower{};
  hov = nullptr;
  tmr.reset();
  poly.fill(0);

  // No screen has the number -1, so the next FollowScreen call sees a change even on the start
  // screen, which is 0.
  focusScreen = -1;
  focusButton = 0;
  focusHandPlace = 1;
  focusOnTrick = false;

  spokenScreen = -1;
  spokenGame = kOnePlayerGame;
  spokenFocusShown = false;
  focusMovesHeard = 0;
  spokenScores.fill(0);
  screenSaidInFull.fill(false);
  stuckSeat = 0;
  focusAlongHand = false;

  heardScreen = -1;
  heardGame = kOnePlayerGame;
  heardTurn = 1;
  heardScroll = 0;
  heardCnt.fill(0);
  heardSums.fill(0);
  heardFocus = {-1, 1, 0, 1, false};

  plrs.fill(pl{});
  for (auto& row : tbl) row.fill(nullptr);
  cnt.fill(0);
  sums.fill(0);
  blk.fill(-1);
  turn = 1;
}

}  // namespace velmir

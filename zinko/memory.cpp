#include "zinko/memory.h"

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/focus.h"
#include "platform/mathx.h"
#include "platform/rest.h"
#include "zinko/focus.h"
#include "zinko/frame.h"
#include "zinko/globals.h"
#include "zinko/layout.h"
#include "zinko/rules.h"
#include "zinko/sounds.h"
#include "zinko/speech.h"

namespace zinko {

namespace {

Knt& cardAt(int column, int row) {
  return deck[grid[column][row] - 1];
}

void drawBands() {
  selectColour(kBandColour);
  platform::drawRectangle(770, 0, 20, kWindowHeight);
  platform::drawRectangle(890, 0, kWindowWidth - 890, kWindowHeight);
  selectColour(kWhite);
}

// Moves every card one step. The gate opens only on a tick at which no card is turning, and
// stays shut for good once every card has left the table.
void animate() {
  ready = kAccepting;
  int removed = 0;
  for (int column = 0; column < kGridSide; ++column) {
    for (int row = 0; row < kGridSide; ++row) {
      Knt& card = cardAt(column, row);
      card.up();
      if (ready == kAccepting && card.iM() == 1) ready = kLocked;
      if (card.gS() == kStateHidden) ++removed;
    }
  }
  if (ready == kAccepting && removed == kDeckSize) ready = kTableEmpty;
}

// A click in a cell while the gate is open. Returns false when the game is over.
bool handleClick(Knt& card) {
  if (ready == kTableEmpty) return false;
  if (pick3 != kNoPick) {
    // The fourth click judges the three open cards; the card under it is not picked.
    const bool match = isMatch(pick1, pick2, pick3) == 1;
    if (match) {
      deck[pick1].hd();
      deck[pick2].hd();
      deck[pick3].hd();
    } else {
      deck[pick1].cl();
      deck[pick2].cl();
      deck[pick3].cl();
    }
    soundJudged(match, pick1, pick2, pick3);
    pick1 = pick2 = pick3 = kNoPick;
    ready = kLocked;
    attempts = attempts + 1;
    sayJudgement(match);
  } else if (card.gS() == kStateClosed) {
    if (pick1 == kNoPick) {
      pick1 = card.iN;
    } else if (pick2 == kNoPick) {
      pick2 = card.iN;
    } else {
      pick3 = card.iN;
    }
    card.op();
    sayTurned(card.iN);
    soundTurnedUp(card.iN);
    ready = kLocked;
  }
  platform::sleep(kPause);
  return true;
}

// A press of Enter, Space or the pad's A (the focus shows) is never lost to a turning card: it
// waits, in order with the others, and acts where it was pressed once the cards come to rest.
// A mouse click while cards turn is ignored, as ever.
void takeKeyPresses() {
  if (mouseHit != 0 && platform::focusShown()) {
    if (pressesWaiting < kMostPressesWaiting) {
      waitingX[pressesWaiting] = mouseX;
      waitingY[pressesWaiting] = mouseY;
      ++pressesWaiting;
    }
    mouseHit = 0;
  }
  if (ready == kLocked || pressesWaiting == 0) return;
  mouseHit = 1;
  mouseX = waitingX[0];
  mouseY = waitingY[0];
  --pressesWaiting;
  for (int i = 0; i < pressesWaiting; ++i) {
    waitingX[i] = waitingX[i + 1];
    waitingY[i] = waitingY[i + 1];
  }
}

// Draws the grid and handles a click in it. Returns false when the game is over.
bool gridFrame() {
  for (int column = 0; column < kGridSide; ++column) {
    for (int row = 0; row < kGridSide; ++row) {
      Knt& card = cardAt(column, row);
      const Box box = cellBox(column, row, cardSize);
      const Point centre = box.centre();
      card.dr(centre.x, centre.y);
      if (ready != kLocked && mouseHit != 0 && inRect(mouseX, mouseY, box.x, box.y, box.w, box.h)) {
        if (!handleClick(card)) return false;
      }
    }
  }
  return true;
}

// The cards of this attempt show a second time in the strip while their faces are up.
void drawPicks() {
  const int picks[] = {pick1, pick2, pick3};
  for (int i = 0; i < 3; ++i) {
    if (picks[i] != kNoPick && deck[picks[i]].iV() == 1) {
      deck[picks[i]].dr(kPickStripX, 100 * (i + 1));
    }
  }
}

}  // namespace

void runMemory() {
  ready = kLocked;
  cardSize = kSmallCardSize;
  for (auto& column : grid) {
    for (int& cell : column) cell = 0;
  }
  pick1 = pick2 = pick3 = kNoPick;
  attempts = 0;
  pressesWaiting = 0;
  dealGrid();
  enterScreen(Screen::kMemory);

  for (;;) {
    drawBands();
    if (timerTick() == 1) animate();
    pollInput();
    forgetKeysTypedBefore();
    takeKeyPresses();
    if (!gridFrame()) return;
    drawPicks();
    platform::selectScale(1, 1);
    platform::drawText("Versuche: " + platform::integerToString(attempts), 792, 10);
    focusFrame();
    // With the gate open and no card turning, only the player changes the table.
    if (ready != kLocked && !deckTurning() && pressesWaiting == 0)
      platform::restUntilInput(takeTick);
    showFrame();
    if (escapeHit != 0) return;
  }
}

}  // namespace zinko

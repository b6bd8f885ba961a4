// Zinko-Speed: ten rounds of finding the card that completes the pair on top, against a
// running count of points.
#include <string>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "zinko/game.h"
#include "zinko/globals.h"

namespace zinko {

namespace {

constexpr int kSpeedCardSize = 120;
constexpr int kFullPoints = 100;
constexpr int kPointInterval = 100;  // ms between point deductions, at least
constexpr int kPause = 100;          // ms the game stands still after a deal or a choice
constexpr int kTopY = 300;
constexpr int kTopAX = 400;
constexpr int kTopBX = 600;
constexpr int kOfferY = 600;

int offerX(int position) {
  return 200 + 200 * position;
}

void drawBands() {
  platform::selectColour(144, 152, 255);
  platform::drawRectangle(0, 0, 1024, 200);
  platform::drawRectangle(0, 400, 1024, 100);
  platform::drawRectangle(0, 700, 1024, 68);
  platform::selectColour(255, 255, 255);
}

void drawTexts() {
  platform::selectScale(1, 1);
  platform::drawText("Runde " + platform::integerToString(roundNo + 1) + " von 10", 10, 10);
  platform::drawText("Punkte: " + platform::integerToString(lastTotal + roundPoints), 10, 30);
}

// The player clicked the bottom card at position i.
void choose(int i) {
  if (isMatch(topA, topB, offer[i])) {
    // The pair and the right card stay; the rest leave.
    for (int j = 0; j < kOfferSize; ++j) {
      if (j != i) deck[offer[j]].hd();
    }
  } else {
    for (int j = 0; j < kOfferSize; ++j) deck[offer[j]].hd();
    deck[topA].hd();
    deck[topB].hd();
    roundPoints = 0;
  }
  chosen = 1;
  platform::sleep(kPause);
}

// One frame of a round. Returns false when the round is over (that frame is not shown).
bool roundFrame() {
  drawBands();
  pollInput();
  if (chosen == 1 && mouseHit != 0) return false;

  const int t = timerTick();
  if (t == 1) {
    deck[topA].up();
    deck[topB].up();
  }
  deck[topA].dr(kTopAX, kTopY);
  deck[topB].dr(kTopBX, kTopY);

  for (int i = 0; i < kOfferSize; ++i) {
    Knt& card = deck[offer[i]];
    if (t == 1) card.up();
    card.dr(offerX(i), kOfferY);
    if (mouseHit != 0 && inRect(mouseX, mouseY, offerX(i) - cardSize / 2, kOfferY - cardSize / 2,
                                cardSize, cardSize)) {
      choose(i);
    }
  }

  if (chosen == 0 && roundPoints != 0 &&
      platform::millisecondsBetween(lastStep, platform::millisecondClock()) > kPointInterval) {
    lastStep = platform::millisecondClock();
    roundPoints = roundPoints - 1;
  }

  drawTexts();
  platform::flipFrame(-1);
  platform::clearFrame();
  return true;
}

}  // namespace

void dealRound() {
  topA = platform::randomInteger(0, kDeckSize - 1);
  do {
    topB = platform::randomInteger(0, kDeckSize - 1);
  } while (topB == topA);

  int c;
  do {
    c = platform::randomInteger(0, kDeckSize - 1);
  } while (!isMatch(topA, topB, c));

  const int p = platform::randomInteger(0, kOfferSize - 1);
  offer[p] = c;
  for (int j = 0; j < kOfferSize; ++j) {
    if (j == p) continue;
    // Positions not dealt yet still hold last round's cards and take part in the comparison.
    do {
      offer[j] = platform::randomInteger(0, kDeckSize - 1);
      for (int k = 0; k < kOfferSize; ++k) {
        if (k != j && offer[k] == offer[j]) offer[j] = c;
      }
    } while (offer[j] == c || offer[j] == topA || offer[j] == topB);
  }

  for (int j = 0; j < kOfferSize; ++j) {
    Knt& card = deck[offer[j]];
    card.cl();
    card.un();
    card.op();
  }
  deck[topA].cl();
  deck[topB].cl();
  deck[topA].un();
  deck[topB].un();
  deck[topA].op();
  deck[topB].op();
}

void runSpeed() {
  cardSize = kSpeedCardSize;
  offer = {};
  lastTotal = 0;

  for (roundNo = 0; roundNo < kSpeedRounds; ++roundNo) {
    dealRound();
    platform::sleep(kPause);
    chosen = 0;
    roundPoints = kFullPoints;
    lastStep = platform::millisecondClock();

    while (roundFrame()) {
      // Leaving mid-game keeps the finished rounds' total and never touches the record.
      if (escapeHit != 0) return;
    }
    lastTotal = lastTotal + roundPoints;
  }

  if (lastTotal > record) record = lastTotal;
}

}  // namespace zinko

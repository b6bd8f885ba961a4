#include "zinko/speed.h"

#include <string>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/mathx.h"
#include "platform/rest.h"
#include "platform/speech.h"
#include "zinko/focus.h"
#include "zinko/frame.h"
#include "zinko/globals.h"
#include "zinko/layout.h"
#include "zinko/rules.h"
#include "zinko/sounds.h"
#include "zinko/speech.h"

namespace zinko {

namespace {

constexpr int kFullPoints = 100;
constexpr int kPointInterval = 100;  // ms between point deductions, at least

void drawBands() {
  selectColour(kBandColour);
  platform::drawRectangle(0, 0, kWindowWidth, 200);
  platform::drawRectangle(0, 400, kWindowWidth, 100);
  platform::drawRectangle(0, 700, kWindowWidth, kWindowHeight - 700);
  selectColour(kWhite);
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
  sayPick(i);
  soundPicked(i, isMatch(topA, topB, offer[i]) != 0);
  platform::sleep(kPause);
}

// With speech on, listening to the round is not thinking time: its points begin to fall once
// its lines (its number, the pair on top, the four offered cards) have been said to their end.
// The lines are said in the round's first frame, after this, so the clock cannot start before.
void waitForListener() {
  if (listened != 0 || chosen != 0) return;
  const bool speaking = platform::speechOn();
  if (speaking && !(spokenRound == roundNo && platform::speechDone())) {
    lastStep = platform::millisecondClock();
    return;
  }
  // Heard to the end: the round's clock starts in this frame.
  if (speaking) lastStep = platform::millisecondClock();
  listened = 1;
}

// Once the cards stand still, the round changes only when the player acts or its points fall.
void restWhileStill() {
  // The end of a spoken line wakes nothing: the frames watch for it.
  if (listened == 0 && chosen == 0) return;
  if (deck[topA].iM() == 1 || deck[topB].iM() == 1) return;
  for (int i = 0; i < kOfferSize; ++i) {
    if (deck[offer[i]].iM() == 1) return;
  }
  if (chosen == 0 && roundPoints != 0) {
    platform::restUntil(platform::millisecondsAfter(lastStep, kPointInterval + 1), takeTick);
  } else {
    platform::restUntilInput(takeTick);
  }
}

// One frame of a round. Returns false when the round is over (that frame is not shown).
bool roundFrame() {
  drawBands();
  pollInput();
  forgetKeysTypedBefore();
  pickByNumber();
  if (chosen == 1 && mouseHit != 0) return false;

  const int t = timerTick();
  if (t == 1) {
    deck[topA].up();
    deck[topB].up();
  }
  deck[topA].dr(kTopA.x, kTopA.y);
  deck[topB].dr(kTopB.x, kTopB.y);

  for (int i = 0; i < kOfferSize; ++i) {
    Knt& card = deck[offer[i]];
    if (t == 1) card.up();
    const Point centre = offerCentre(i);
    card.dr(centre.x, centre.y);
    const Box box = offerBox(i, cardSize);
    if (mouseHit != 0 && inRect(mouseX, mouseY, box.x, box.y, box.w, box.h)) {
      choose(i);
    }
  }

  waitForListener();
  if (chosen == 0 && roundPoints != 0 &&
      platform::millisecondsBetween(lastStep, platform::millisecondClock()) > kPointInterval) {
    lastStep = platform::millisecondClock();
    roundPoints = roundPoints - 1;
  }

  drawTexts();
  focusFrame();
  restWhileStill();
  showFrame();
  return true;
}

}  // namespace

void startRoundClock() {
  if (listened != 0 || chosen != 0) return;
  lastStep = platform::millisecondClock();
  listened = 1;
}

void runSpeed() {
  cardSize = kLargeCardSize;
  offer = {};
  lastTotal = 0;
  enterScreen(Screen::kSpeed);

  for (roundNo = 0; roundNo < kSpeedRounds; ++roundNo) {
    dealRound();
    // Each round's focus starts on its first offered card.
    focusOffer = 0;
    soundRoundDealt();
    platform::sleep(kPause);
    chosen = 0;
    listened = 0;
    roundPoints = kFullPoints;
    lastStep = platform::millisecondClock();

    while (roundFrame()) {
      // Leaving mid-game keeps the finished rounds' total and never touches the record.
      if (escapeHit != 0) return;
    }
    lastTotal = lastTotal + roundPoints;
  }

  // A tie leaves the record.
  if (lastTotal > record) soundRecord();
  if (lastTotal > record) record = lastTotal;
}

}  // namespace zinko

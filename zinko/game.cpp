/*
 * Runs the program from start to finish: startUp fills the shared deck, pictures and record, the
 * menu loop then holds control until Escape, and the record is written before the process ends.
 */
#include "zinko/game.h"

#include "cardgames/pictures.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/process.h"
#include "platform/random.h"
#include "zinko/globals.h"
#include "zinko/menu.h"
#include "zinko/record.h"

namespace zinko {

namespace {

void buildDeck() {
  for (int n = 0; n < kDeckSize; ++n) {
    // A fresh Knt lies face down at angle 0. Slot n holds card n, so a card's iN can be used
    // directly as its deck index.
    deck[n] = Knt{};
    setCardIndex(deck[n], n);
  }
}

}  // namespace

void startUp() {
  platform::openGraphicsWindow(kWindowWidth, kWindowHeight, 0, kRefreshRate, 0);
  platform::selectBlendMode(platform::kAlpha);
  platform::selectAutoMidHandle(true);
  deck = {};
  faceImage = platform::loadAnimatedImage(cardgames::zinkoFaces, cellSize, cellSize, 0, kDeckSize,
                                          platform::kImageDefault);
  backImage = platform::loadImage(cardgames::zinkoBack, platform::kImageDefault);
  platform::seedRandom(platform::millisecondClock());
  readRecord();
  buildDeck();
}

void leaveProgram() {
  saveRecord();
  platform::endProgram();
}

void Main() {
  // Must precede the stop handler: record is 0 until readRecord has run, so an earlier signal
  // would save 0 over the stored best.
  startUp();
  // Stopped by a signal from here on, the program keeps its record as if left from the menu.
  platform::atStopSignal(saveRecord);
  runMenu();
  leaveProgram();
}

}  // namespace zinko

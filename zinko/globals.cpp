/*
 * Defines the state that the game modes, input poll, focus, speech and sound share, and reset,
 * which puts it all back. Starting values stand twice, at the definition and in reset, so a new or
 * changed variable needs both places edited.
 */
#include "zinko/globals.h"

namespace zinko {

int cardSize = kSmallCardSize;
int cellSize = kCellSize;
std::unique_ptr<platform::TImage> faceImage;
std::unique_ptr<platform::TImage> backImage;
std::array<Knt, kDeckSize> deck;

int record = 0;
int lastTotal = 0;

int mouseX = 0, mouseY = 0;
int mouseHit = 0;
int escapeHit = 0;

std::unique_ptr<platform::TTimer> animationTimer;
int lastTicks = 0;

std::array<int, kOfferSize> offer{};
int topA = 0, topB = 0;
int roundNo = 0;
int roundPoints = 0;
int lastStep = 0;
int chosen = 0;
int listened = 0;

int grid[kGridSide][kGridSide] = {};
int pick1 = kNoPick, pick2 = kNoPick, pick3 = kNoPick;
int ready = kLocked;
int attempts = 0;
int pressesWaiting = 0;
int waitingX[kMostPressesWaiting] = {}, waitingY[kMostPressesWaiting] = {};

Screen screenShown = Screen::kMenu;
bool screenFresh = false;
int focusBand = 0;
int focusOffer = 0;
int focusColumn = 0, focusRow = 0;

int spokenScreen = -1;
int spokenRound = -1;
int spokenPlace = -1;
bool spokenFocusShown = false;
int focusMovesHeard = 0;
unsigned screensNamed = 0;

int heardFocusPlace = -1;

void reset() {
  cardSize = kSmallCardSize;
  cellSize = kCellSize;
  faceImage.reset();
  backImage.reset();
  // Every card falls back to Knt's defaults, index 0 and angle 0, until setCardIndex numbers it
  // again.
  deck = {};

  record = 0;
  lastTotal = 0;

  mouseX = mouseY = 0;
  mouseHit = 0;
  escapeHit = 0;

  // With no timer, the next timerTick makes one and takes lastTicks from it, so the zero below is
  // never compared with an old count.
  animationTimer.reset();
  lastTicks = 0;

  offer = {};
  topA = topB = 0;
  roundNo = 0;
  roundPoints = 0;
  lastStep = 0;
  chosen = 0;
  listened = 0;

  for (auto& column : grid) {
    // 0 names no card: cells hold index + 1, so card 0 is stored as 1.
    for (int& cell : column) cell = 0;
  }
  pick1 = pick2 = pick3 = kNoPick;
  ready = kLocked;
  screenShown = Screen::kMenu;
  focusBand = 0;
  focusOffer = 0;
  focusColumn = focusRow = 0;
  attempts = 0;
  pressesWaiting = 0;
  for (int i = 0; i < kMostPressesWaiting; ++i) waitingX[i] = waitingY[i] = 0;
  screenFresh = false;

  spokenScreen = -1;
  spokenRound = -1;
  spokenPlace = -1;
  spokenFocusShown = false;
  focusMovesHeard = 0;
  screensNamed = 0;

  heardFocusPlace = -1;
}

}  // namespace zinko

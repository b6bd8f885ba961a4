// The program: start-up, the menu that starts either mode, and the record file.
#include <string>

#include "cardgames/pictures.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/mathx.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "zinko/game.h"
#include "zinko/globals.h"

namespace zinko {

namespace {

constexpr int kMenuCardSize = 120;
// The two click zones are the black strips between the bands; each spans the whole width.
constexpr int kMemoryZoneTop = 112;
constexpr int kMemoryZoneBottom = 262;
constexpr int kSpeedZoneTop = 486;
constexpr int kSpeedZoneBottom = 646;

void readRecord() {
  // Opens only an existing file; without one the record starts at 0.
  auto stream = platform::openFile(kRecordPath, true, true);
  if (!stream) return;
  record = stream->ReadInt();
  stream->Close();
}

void buildDeck() {
  for (int n = 0; n < kDeckSize; ++n) {
    deck[n] = Knt{};
    setCardIndex(deck[n], n);
  }
}

void drawMenu() {
  platform::selectColour(144, 152, 255);
  platform::drawRectangle(0, 0, 1024, kMemoryZoneTop);
  platform::drawRectangle(0, kMemoryZoneBottom, 1024, kSpeedZoneTop - kMemoryZoneBottom);
  platform::drawRectangle(0, kSpeedZoneBottom, 1024, 768 - kSpeedZoneBottom);

  platform::selectColour(255, 255, 255);
  deck[0].dr(300, 192);
  deck[0].dr(300, 576);

  // The texts keep the scale the card left behind.
  platform::drawText("Zinko-Memory", 500, 192);
  platform::drawText("Zinko-Speed", 500, 552);
  platform::drawText("Rekord:    " + platform::integerToString(record), 500, 576);
  platform::drawText("letzer Stand: " + platform::integerToString(lastTotal), 500, 600);
}

}  // namespace

void startUp() {
  platform::openGraphicsWindow(1024, 768, 0, 60, 0);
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

void runMenu() {
  while (escapeHit == 0) {
    // The click polled in the previous pass; the mode's own Escape is polled afresh below.
    if (mouseHit != 0) {
      if (kMemoryZoneTop < mouseY && mouseY < kMemoryZoneBottom) {
        runMemory();
      } else if (kSpeedZoneTop < mouseY && mouseY < kSpeedZoneBottom) {
        runSpeed();
      }
    }
    cardSize = kMenuCardSize;
    deck[0].cl();
    deck[0].un();
    pollInput();
    drawMenu();
    platform::flipFrame(-1);
    platform::clearFrame();
  }
}

void saveRecord() {
  // A file that cannot be written loses this run's record, silently.
  auto stream = platform::openFileForWriting(kRecordPath);
  if (stream) {
    stream->WriteInt(record);
    stream->Close();
  }
}

void leaveProgram() {
  saveRecord();
  platform::endProgram();
}

void Main() {
  startUp();
  // Stopped by a signal from here on, the program keeps its record as if left from the menu.
  platform::atStopSignal(saveRecord);
  runMenu();
  leaveProgram();
}

}  // namespace zinko

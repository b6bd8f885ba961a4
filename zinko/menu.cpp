#include "zinko/menu.h"

#include <string>

#include "platform/canvas.h"
#include "platform/mathx.h"
#include "platform/rest.h"
#include "zinko/focus.h"
#include "zinko/frame.h"
#include "zinko/globals.h"
#include "zinko/layout.h"
#include "zinko/memory.h"
#include "zinko/speed.h"

namespace zinko {

namespace {

void drawMenu() {
  selectColour(kBandColour);
  platform::drawRectangle(0, 0, kWindowWidth, kMemoryZoneTop);
  platform::drawRectangle(0, kMemoryZoneBottom, kWindowWidth, kSpeedZoneTop - kMemoryZoneBottom);
  platform::drawRectangle(0, kSpeedZoneBottom, kWindowWidth, kWindowHeight - kSpeedZoneBottom);

  selectColour(kWhite);
  deck[0].dr(300, 192);
  deck[0].dr(300, 576);

  // The texts keep the scale the card left behind.
  platform::drawText("Zinko-Memory", 500, 192);
  platform::drawText("Zinko-Speed", 500, 552);
  platform::drawText("Rekord:    " + platform::integerToString(record), 500, 576);
  platform::drawText("letzer Stand: " + platform::integerToString(lastTotal), 500, 600);
}

}  // namespace

void runMenu() {
  enterScreen(Screen::kMenu);
  while (escapeHit == 0) {
    // The click polled in the previous pass; the mode's own Escape is polled afresh below.
    if (mouseHit != 0) {
      if (kMemoryZoneTop < mouseY && mouseY < kMemoryZoneBottom) {
        runMemory();
        enterScreen(Screen::kMenu);
      } else if (kSpeedZoneTop < mouseY && mouseY < kSpeedZoneBottom) {
        runSpeed();
        enterScreen(Screen::kMenu);
      }
    }
    cardSize = kLargeCardSize;
    deck[0].cl();
    deck[0].un();
    pollInput();
    drawMenu();
    focusFrame();
    // Nothing on the menu moves: it sleeps until the player does something.
    platform::restUntilInput();
    showFrame();
  }
}

}  // namespace zinko

#pragma once
// Every module-level value of the game and the constants the screens share, with what each means.
#include <array>
#include <memory>

#include "platform/clock.h"
#include "platform/image.h"
#include "zinko/attributes.h"
#include "zinko/card.h"
#include "zinko/layout.h"

namespace zinko {

constexpr int kGridSide = 9;      // columns and rows of the Zinko-Memory grid
constexpr int kOfferSize = 4;     // bottom cards of a Zinko-Speed round
constexpr int kSpeedRounds = 10;  // rounds of a Zinko-Speed game

constexpr int kRefreshRate = 60;  // frames a second, paced in software by every screen

// Colours: the bands of every screen, and white for cards and texts so pictures keep theirs.
struct Colour {
  int r, g, b;
};
constexpr Colour kBandColour{144, 152, 255};
constexpr Colour kWhite{255, 255, 255};

// Milliseconds the game stands still, nothing drawn: after a Zinko-Speed deal or choice, and
// after a click that Zinko-Memory's open gate lets through.
constexpr int kPause = 100;

// Cards and their pictures.
constexpr int kCellSize = 111;                       // side of one card picture in the files
extern int cardSize;                                 // on-screen card side in pixels
extern int cellSize;                                 // kCellSize, as the card reads it
extern std::unique_ptr<platform::TImage> faceImage;  // 81 frames, frame n the face of card n
extern std::unique_ptr<platform::TImage> backImage;  // the card back
extern std::array<Knt, kDeckSize> deck;              // the cards, by index

// Scores.
extern int record;     // best finished Zinko-Speed total, kept in the record file
extern int lastTotal;  // total of the latest Zinko-Speed game, finished or not

// Input as sampled by pollInput once a frame.
extern int mouseX, mouseY;  // pointer position in window pixels
extern int mouseHit;        // left-button presses since the previous poll
extern int escapeHit;       // Escape presses since the previous poll

// The 30 Hz timer that paces card animation, made on first use, shared by both modes.
extern std::unique_ptr<platform::TTimer> animationTimer;
extern int lastTicks;  // the timer's tick count when timerTick last looked

// Zinko-Speed, one game.
extern std::array<int, kOfferSize> offer;  // the bottom row of card indices, left to right
extern int topA, topB;                     // the two card indices shown at the top
extern int roundNo;                        // 0-9; the screen shows roundNo + 1
extern int roundPoints;                    // points of the running round, 100 down to 0
extern int lastStep;                       // clock of the last point deduction or round start
extern int chosen;                         // 1 once a bottom card was clicked this round
// 1 once the round has been listened to: with speech on its points begin to fall only when its
// lines have been said to their end; with speech off at once.
extern int listened;

// Zinko-Memory, one game.
constexpr int kNoPick = -1;  // a pick slot with no card turned over
// States of the input gate `ready`.
constexpr int kLocked = 0;      // a card is turning, or a click was just handled
constexpr int kAccepting = 1;   // every card at rest: the next click in a cell counts
constexpr int kTableEmpty = 2;  // every card gone and at rest: a click in a cell ends the game
extern int grid[kGridSide][kGridSide];  // [column][row]: card index + 1
extern int pick1, pick2, pick3;         // cards turned over in this attempt, or kNoPick
extern int ready;                       // input gate: kLocked, kAccepting or kTableEmpty
extern int attempts;                    // judged triples
// Presses of Enter, Space or the pad's A made while cards turned, each waiting to act at the
// focus place when the cards come to rest (a mouse click then is ignored, as always).
constexpr int kMostPressesWaiting = 4;
extern int pressesWaiting;
extern int waitingX[kMostPressesWaiting], waitingY[kMostPressesWaiting];  // where each acts

// Keyboard and pad play: where the focus is on each screen.
enum class Screen { kMenu, kSpeed, kMemory };
extern Screen screenShown;         // the screen the focus and help belong to
extern bool screenFresh;           // until its first frame polled: keys typed before it showed
extern int focusBand;              // menu: 0 Zinko-Memory, 1 Zinko-Speed
extern int focusOffer;             // Zinko-Speed: bottom card 0-3 before the choice
extern int focusColumn, focusRow;  // Zinko-Memory: the grid cell

// Speech: what was said last, so that only what changed is said again.
extern int spokenScreen;       // the Screen last named aloud, as a number; -1 names the next
extern int spokenRound;        // Zinko-Speed: the round last announced; -1 announces the next
extern int spokenPlace;        // the focus place last said on the screen; -1 none
extern bool spokenFocusShown;  // whether the focus showed as the last frame was spoken
extern int focusMovesHeard;    // focus moves since the last frame was spoken
extern unsigned screensNamed;  // a bit a Screen whose long line (with its keys) was said this run

// Sound: the focus place last heard on the screen (as speech counts places); -1 none.
extern int heardFocusPlace;

// Puts every value above back to its state at program start; drops the pictures and the
// animation timer (call it while the platform that made them is still up).
void reset();

}  // namespace zinko

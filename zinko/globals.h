#pragma once
// Every module-level value of the game, in one place, with what it means.
#include <array>
#include <memory>

#include "platform/clock.h"
#include "platform/image.h"
#include "zinko/card.h"

namespace zinko {

constexpr int kDeckSize = 81;
constexpr int kGridSide = 9;
constexpr int kOfferSize = 4;
constexpr int kSpeedRounds = 10;

// Cards and their pictures.
extern int cardSize;                                 // on-screen card side in pixels (120 or 80)
extern int cellSize;                                 // side of one card picture in the files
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

// Zinko-Memory, one game.
extern int grid[kGridSide][kGridSide];  // [column][row]: card index + 1
extern int pick1, pick2, pick3;         // cards turned over in this attempt, -1 for none
extern int ready;                       // input gate: 0 locked, 1 one click, 2 table empty
extern int attempts;                    // judged triples

// Puts every value above back to its state at program start; drops the pictures and the
// animation timer (call it while the platform that made them is still up).
void reset();

}  // namespace zinko

#pragma once
// Every global of the game, in one place, with what it means. reset() puts them all back to
// how they are when the program starts.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/image.h"
#include "velmir/layout.h"
#include "velmir/scene.h"

namespace velmir {

// Registry index layout.
constexpr int kCardCount = 110;  // cards 1-110
constexpr int kOnePlayer = 150;  // button "1Pl"
constexpr int kTwoPlayer = 151;  // button "2Pl"
constexpr int kExit = 152;       // button "Exit"
constexpr int kEmblem = 153;     // the turned picture on the start screen
constexpr int kLeft = 154;       // button "<-"
constexpr int kRight = 155;      // button "->"

// Screen states.
constexpr int kStartScreen = 0;
constexpr int kOnePlayerGame = 1;
constexpr int kTwoPlayerGame = 2;
constexpr int kGameOver = 3;

// --- scene ---
inline std::array<o*, 201> objs{};                // registry, drawing order; null slots are empty
inline std::vector<std::unique_ptr<o>> objStore;  // owns every object in objs
inline std::array<std::unique_ptr<platform::TImage>, 20> imgs{};  // 0 white pixel, v+1 face v
inline std::array<std::string, 7> lbl{};  // button labels, index 1-6 = objs 150-155

// --- frame state ---
inline int scr = kStartScreen;                // screen state (kStartScreen .. kGameOver)
inline int clk = 0;                           // click code of the frame: 0 none, 1 pressed, 2 held
inline float mx = 0, my = 0;                  // pointer position of the frame
inline int tms = 0;                           // millisecond clock, read once a frame after the wait
inline long long tmsRun = 0;                  // tms followed across the clock's wrap, for the sways
inline platform::TClockFollower tmsFollower;  // carries tmsRun from one reading to the next
inline o* hov = nullptr;                      // object under the pointer, written by o::Updt
inline std::optional<platform::TTimer> tmr;   // 60 Hz timer pacing the loop
inline std::array<float, 6> poly{};           // corners of one pointer triangle

// --- keyboard and pad play ---
inline int focusScreen = -1;       // the screen the focus belongs to; another starts it afresh
inline int focusButton = 0;        // start screen: 0 "1Pl", 1 "2Pl", 2 "Exit"
inline int focusHandPlace = 1;     // game screens: display place 1-8 of the mover's hand
inline bool focusOnTrick = false;  // game screens: on the press that ends a full trick

// --- speech ---
inline int spokenScreen = -1;              // the screen last named aloud; -1 names the next one
inline int spokenGame = kOnePlayerGame;    // the kind of the latest game, for its game-over screen
inline bool spokenFocusShown = false;      // whether the focus showed as the last frame was spoken
inline int focusMovesHeard = 0;            // focus moves since the last frame was spoken
inline std::array<int, 3> spokenScores{};  // seats' scores as last said, for what the table gives
inline std::array<bool, 4> screenSaidInFull{};  // screens whose line with keys was said this run
inline int stuckSeat = 0;            // the seat that ended the game holding no playable card
inline bool focusAlongHand = false;  // a Left or Right moved the focus this frame

// --- sound ---
// Where the focus stood, to tell a move from a key that moved nothing.
struct SoundFocus {
  int screen, seat, button, handPlace;
  bool onTrick;
  bool operator==(const SoundFocus&) const = default;
};
inline int heardScreen = -1;            // the screen of the last frame heard; -1 none yet
inline int heardGame = kOnePlayerGame;  // the kind of the latest game, for its end
inline int heardTurn = 1;               // the seat to move in the last frame heard
inline int heardScroll = 0;             // that seat's hand scroll then
inline std::array<int, 3> heardCnt{};   // cards each seat had out then
inline std::array<int, 3> heardSums{};  // and their table sums
inline SoundFocus heardFocus{-1, 1, 0, 1, false};  // where the focus stood

// --- rules ---
inline std::array<pl, 3> plrs{};                  // seats 1 and 2; slot 0 unused
inline std::array<std::array<o*, 111>, 3> tbl{};  // table of the trick: [seat][1..cnt]
inline std::array<int, 3> cnt{};                  // cards each seat has out this trick
inline std::array<int, 3> sums{};                 // face-value sum of each seat's table cards
inline std::array<int, 4> blk{-1, -1, -1, -1};    // face values the mover may not play
inline int turn = 1;                              // seat to move, 1 or 2

// Puts every global back to its start-of-program value and frees objects and images.
void reset();

}  // namespace velmir

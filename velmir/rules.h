#pragma once
// The rules of play and the computer opponent. Seats move in turn, four cards each per trick;
// a card may not repeat the mover's own latest table card nor the opponent's two latest.
#include <array>

#include "velmir/scene.h"

namespace velmir {

// Chance that the computer stops looking at a card no better than its best so far while it is
// slightly ahead, so it does not always dig out its strongest card.
constexpr double kCpuEarlyStopChance = 0.3;

// Cards each seat puts out in one trick.
constexpr int kTrickCards = 4;

// Face values seat p may not play now, kept in blk: [1] its own latest table card, [2] and [3]
// the opponent's latest and the one before; -1 where there is no such card. blk[0] is -1.
const std::array<int, 4>& Blkd(int p);

// Whether the card's face value is none of blk[1..3] (call Blkd first).
bool Playable(const o* card);

// Whether any hand slot of seat p holds a card Playable against the current blk.
bool HasPlayable(int p);

// Plays the card in hand slot `slot` of seat p if the rules allow and passes the turn; 1 when
// played, 0 when refused. A seat with no playable card at all ends the game instead.
int PlyCrd(int p, int slot);

// Scores the trick with the sums of the last game frame (the larger sum takes both; a tie
// scores nothing), clears the table and passes the turn.
void EndTrk();

// Whether both seats have put out their four cards, so the trick waits to be ended.
bool TrickFull();

// Whether the keys play the hand of the seat to move: always with two players, and with one only
// while the player moves (the computer's hand is out of reach).
bool HandInReach();

// The computer's move for seat 2: its highest playable face value (the later slot on ties),
// unless it is ahead and stops looking early.
void CpuMv();

// "PL1 Win" when seat 1 has more points, otherwise "PL2 Win" (a tie included).
const char* Verdict();

}  // namespace velmir

#pragma once
// What the game plays for the ear: cards turned up, turned back and taken away, Zinko-Memory's
// judgements, Zinko-Speed's right and wrong picks, each new round and a new record, the modes
// started, the focus moving and Escape back to the menu. Each sound comes from where it
// happens across the window; in Zinko-Memory the focus tick also rises with the grid's rows, so
// the ear finds the cell before the words come.
#include "zinko/globals.h"

namespace zinko {

// Zinko-Memory: card n has just been turned face up.
void soundTurnedUp(int n);
// Zinko-Memory: the three open cards were judged; matched ones leave, the others turn back.
void soundJudged(bool match, int a, int b, int c);
// Zinko-Speed: the card at offer position i was picked.
void soundPicked(int i, bool right);
// Zinko-Speed: a round after the first has been dealt.
void soundRoundDealt();
// Zinko-Speed: the finished game's total is a new record.
void soundRecord();
// A screen is entered: a mode started from the menu, or the menu again (after Escape, heard
// as going back).
void soundScreenEntered(Screen from, Screen to);
// The focus has taken one move and now stands with its centre at x: heard when it moved.
void soundFocusMoved(int x);

}  // namespace zinko

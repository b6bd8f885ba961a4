#pragma once
// What the game says aloud for a player who plays by ear: each new screen with its keys, the
// place the focus lands on, every play, refusal and trick, why the game ended, and the reading
// keys T, S and H. Nothing is said, and nothing here runs, while speech is off.
#include <string>

#include "platform/focus.h"

namespace velmir {

// MoveFocus notes each focus move, so that the place is said even where the focus stays put.
void NoteFocusMove(platform::FocusMove move);

// Once a frame, after the screens' work: names a new screen, says where the focus landed and
// answers the reading keys.
void SpeakFrame();

// Seat p has just laid a card of face value v on the table.
void SayPlay(int p, int v);

// A press on a card of face value v was refused: it repeats a blocked value.
void SayBlocked(int v);

// Seat p was to move and held no card it may play, which ends the game.
void NoteStuck(int p);

// A press has just scored and cleared the full trick; sums still hold its two sums.
void SayTrickEnd();

// The place the focus is on in words, as it is said when the focus lands there; the screen's
// name where it has no such place. Help says it as it closes.
std::string FocusPlaceText();

}  // namespace velmir

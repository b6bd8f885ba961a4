#pragma once
// What the game says aloud for a player who plays by ear: each new screen with its keys, the
// place the focus lands on, every play and trick, the end, and the reading keys T, S and H.
// Nothing is said, and nothing here runs, while speech is off.

namespace velmir {

// MoveFocus notes each focus move, so that the place is said even where the focus stays put.
void NoteFocusMove();

// Once a frame, after the screens' work: names a new screen, says where the focus landed and
// answers the reading keys.
void SpeakFrame();

// Seat p has just laid a card of face value v on the table.
void SayPlay(int p, int v);

// A press has just scored and cleared the full trick; sums still hold its two sums.
void SayTrickEnd();

}  // namespace velmir

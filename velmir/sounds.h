#pragma once
// What the game plays for the ear: a card laid, a blocked card refused, the hand scrolled, a
// trick taken or tied, the game's end, a start-screen button, the focus moving, Escape back to
// the start screen. Each sound comes from where it happens across the window: a card laid from
// its table column, the focus along a hand from the card's place and at the seat's pitch.

namespace velmir {

struct o;

// Seat p has just laid its n-th card of the trick on the table.
void SoundLaid(int p, int n);
// A press on a card the mover may not play: a short refusal, and nothing else changes.
void SoundRefused(const o& card);
// MoveFocus has just taken one focus move.
void SoundFocusMove();
// Once a frame, after the screens' work: what the frame changed (a new screen, a trick ended,
// the hand scrolled) is heard.
void SoundFrame();

}  // namespace velmir

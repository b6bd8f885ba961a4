#pragma once
// The screens: entering a screen, the game screen's frame, the game-over frame and the pointer.
#include <string>

namespace velmir {

// Enters screen s: 0 the start screen with the cards flying onto their arc, 1 or 2 a new
// one- or two-player game with a fresh deal.
void Scrn(int s);

// The game screen's work for one frame: scrolling, laying out hands and table, the table sums,
// the end of the game on an empty hand, the score boxes and the computer's move.
void GmFrm();

// One frame of the game-over screen: scores what is left on the table, shows the verdict and
// the larger score; a press starts a new one-player game.
void GameOverFrame();

// The pointer: two filled triangles, drawn last in every frame.
void DrawPointer();

// Which card (1..k) of a compacted hand of k cards shows in display place m (1..8) at scroll
// position sc. Scrolling either way turns the hand round cyclically.
int HandIndex(int sc, int m, int k);

// Text of seat j's score box: the table sum of the trick over the score, e.g. "12/30".
std::string ScoreText(int j);

}  // namespace velmir

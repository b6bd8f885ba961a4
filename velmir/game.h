#pragma once
// Start-up and the frame loop of the program.

namespace velmir {

// The program: opens the window, loads the pictures, builds every object and runs frames until
// the player leaves.
void Main();

// Builds the 110 cards, the five buttons and the emblem into objs, using whatever pictures
// imgs holds (a missing picture leaves its cards without one).
void MakeObjs();

// One pass of the frame loop: input, update, drawing and showing the frame.
void LoopFrame();

}  // namespace velmir

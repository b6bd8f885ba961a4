#pragma once
// When the table stands still, so that the frame loop may sleep until the player acts.

namespace velmir {

// Whether every frame from now on would show the same picture and change nothing the rules
// count, until the player does something.
bool TableStill();
// What a slept frame does below what shows: the shifts fade on.
void SleptFrame();
// After frames slept: the clock as the last of them read it.
void AfterSleep();

}  // namespace velmir

#pragma once
// Sleeping when still. A screen that knows its frame will stay as it is tells so while drawing
// it; once that frame is shown the program sleeps in the window system's wait until input, a
// window event or the time given, instead of showing the same frame sixty times a second. The
// clock and the timers run on meanwhile as if every frame had run; a stop signal or the loss of
// the display ends the sleep at once.

namespace platform {

// Asks, for the frame being drawn, that no further frame run until input or a window event
// comes, or the game's millisecond clock (millisecondClock) reaches `dueMillis`: until then each
// frame would show the same picture. `sleptFrame`, when given, stands for the game code of each
// frame slept through: what such a frame changes below what shows (fading values, a timer's
// ticks taken); it runs once for every slept frame, before the frame's pace.
void restUntil(int dueMillis, void (*sleptFrame)() = nullptr);
// The same without a time: only input or a window event wakes the game.
void restUntilInput(void (*sleptFrame)() = nullptr);
// How many frames the last shown frame slept through, each counted at the frame pace; 0 when it
// did not sleep. A screen whose still state still changes frame by frame, below what shows,
// brings it up to date with this.
int framesSlept();

}  // namespace platform

#pragma once
// Zinko-Memory: the whole deck face down on a 9 x 9 grid, cleared by finding matching triples.

namespace zinko {

// Plays one game and returns to the caller: on a click once the table is empty, or at once on
// Escape. Turn over three cards, and a fourth click judges them: a triple leaves the table,
// anything else turns face down again.
void runMemory();

}  // namespace zinko

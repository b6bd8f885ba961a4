#pragma once
// Zinko-Speed: ten rounds of finding the card that completes the pair on top, against the clock.

namespace zinko {

// Plays one game and returns to the caller: at its end, or at once on Escape. A finished
// game's total that beats the record becomes the record.
void runSpeed();

// The player moved or showed the focus while the round was still being said, cutting its
// lines: from now the round's points fall (once a round; nothing with speech off).
void startRoundClock();

}  // namespace zinko

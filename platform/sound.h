#pragma once
// Sound: short sounds the game plays as things happen, each placed across the window (a pan) and
// at a pitch of its own. On unless the player turns it off (an option, or M on any screen).
#include <string>

namespace platform {

// A sound loaded from a file, kept for the whole run.
class TSound;

// Loads a 16-bit PCM WAV file (a path beside the program, as pictures are); the same path gives
// the same sound again. No object when the file cannot be read or holds anything else.
const TSound* loadSound(const std::string& path);

// Plays the sound from `x`, a place across the window in the game's own pixels: the left edge
// sounds full left, the middle from both sides alike, the right edge full right; `pitch` raises
// (above 1) or lowers it. Nothing when sound is off or there is no sound. Never waits for the
// audio device, which opens as the first sound is due.
void playSound(const TSound* sound, int x, double pitch = 1.0);

// Whether sound is on now (options, the kept choice, M).
bool soundOn();
// Turns sound on or off, as M does (without keeping the choice); tests use it.
void setSoundOn(bool on);

// Why there is no sound ("" when nothing is wrong, or no sound was due yet); help pages show it.
std::string soundProblem();

}  // namespace platform

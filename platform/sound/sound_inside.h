#pragma once
// What the sound room offers the rest of the platform: its start with the program's options,
// M, its part of the one reset, and the hook through which a test session hears each sound.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <functional>
#include <string>

namespace platform::detail {

// The choice made as the program starts: --sound or --no-sound now, the kept choice at the
// first question.
void startSound(int argc, char** argv);
// M: sound off or on, kept for the next run; whether it is on now.
bool toggleSound();
// Everything the room keeps for one run back as a program starts (the device, once open, and
// the loaded sounds stay: they belong to the process).
void resetSound();

// A sound as the game asked for it: the file's name without ".wav", where across the window
// (-1 full left, 0 the middle, 1 full right) and at what pitch.
struct SoundCue {
  std::string name;
  double pan = 0;
  double pitch = 1;
};
// While set, every sound goes to the listener instead of the audio device (a test session's
// record); cleared by the reset.
void setSoundListener(std::function<void(const SoundCue&)> listener);

}  // namespace platform::detail

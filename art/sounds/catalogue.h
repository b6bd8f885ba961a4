// Every sound the games play, by game and by the file name each program loads it under
// (sounds/<name>.wav beside the program).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art::sounds {

// Every sound is brought to this loudness (the loudest 50 ms, dB of full scale) and kept under
// this peak, so that none stands out from the others and none clips.
inline constexpr double kLoudnessDb = -18.0;
inline constexpr double kCeilingDb = -1.5;

struct SoundFamily {
  std::string game;
  std::vector<std::string> names;
};

const std::vector<SoundFamily>& soundFamilies();
const SoundFamily* findSoundFamily(const std::string& game);

// The finished sound, 16-bit at kRate, one channel. Throws on a name the family lacks.
std::vector<std::int16_t> makeSound(const std::string& game, const std::string& name);

}  // namespace art::sounds

// Writing the sounds as WAV files (PCM, 16-bit, one channel at 48 kHz) and reading them back
// for the checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art::sounds {

struct WavData {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;
};

// The whole file's bytes: a RIFF header, "fmt " and "data" chunks, nothing else.
std::vector<std::uint8_t> wavBytes(const std::vector<std::int16_t>& samples, int rate);
void writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate);
// Throws with the file's name unless it is a PCM WAV this tool could have written.
WavData readWav(const std::string& path);
WavData parseWav(const std::vector<std::uint8_t>& bytes);

// What every written sound must be: the checks the build and the tests run. Throws with the
// name and the figure that fails.
void checkSound(const std::string& name, const WavData& wav);
// Loudness of each sound within 6 dB of every other: none more than 3 dB from the middle
// of the loudest and the quietest. Throws naming the pair that lies apart.
void checkLoudnessSpread(const std::vector<std::pair<std::string, double>>& loudness);

}  // namespace art::sounds

// The building blocks the games' sounds are made of: plucked strings, soft bells, filtered
// noise, all computed from fixed numbers so every run writes the same samples.
#pragma once

#include <cstdint>
#include <vector>

namespace art::sounds {

inline constexpr int kRate = 48000;  // samples a second, one channel

// A sound being made: samples in -1..1 at kRate.
using Samples = std::vector<double>;

// A noise source of its own (an LCG), so no library's random numbers change the bytes.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double next();  // uniform in -1..1

 private:
  std::uint32_t state_;
};

// A plucked string (Karplus-Strong): a burst of noise ringing in a delay line that a soft
// low-pass damps. `brightness` 0..1 keeps more of the high partials.
Samples pluck(double frequency, double seconds, double brightness, std::uint32_t seed);
// A bell-like tone: a few sine partials, each decaying on its own, with a soft attack.
Samples bell(double frequency, double seconds, double decay);
// A short wooden knock: a sine whose pitch falls fast, under a quick decay.
Samples knock(double frequency, double seconds);
// Noise through a one-pole low-pass, shaped by a fast attack and an exponential decay: the
// sound of a card's edge on cloth.
Samples flick(double seconds, double cutoff, std::uint32_t seed);

// Adds `part` into `into` starting `at` seconds in, scaled by `gain`; `into` grows as needed.
void mixIn(Samples& into, const Samples& part, double at, double gain);
// Scales the sound so its loudness (see loudnessDb) reads `targetDb`, then lowers it further
// if its peak would pass `ceilingDb`; fades the last few milliseconds to silence.
void finish(Samples& sound, double targetDb, double ceilingDb);

// The loudest 50 ms of the sound, as RMS in dB relative to full scale.
double loudnessDb(const std::vector<std::int16_t>& samples);
// The largest sample's size in dB relative to full scale.
double peakDb(const std::vector<std::int16_t>& samples);

// Rounds to 16-bit samples (values past full scale are clamped).
std::vector<std::int16_t> toPcm(const Samples& sound);

}  // namespace art::sounds

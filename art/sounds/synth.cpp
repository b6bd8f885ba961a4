/*
 * Computes sounds as doubles, then scales and rounds them to 16-bit samples. The generators return
 * separate parts, which mixIn lays over one another on a common time line without limiting the
 * sum. finish belongs after the last mixIn, because it fades the end and sets the gain from the
 * whole mix. It measures with the same loudnessDb that the checks apply to written files. Nothing
 * is shared between calls: noise restarts from the seed passed in, so equal arguments give equal
 * samples.
 */
#include "art/sounds/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art::sounds {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Rounding keeps a product such as 0.008 * 48000 at 384 even if it comes out a hair below. Seconds
// must not be negative, as the unsigned result would be huge.
std::size_t sampleCount(double seconds) {
  return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// Silence has no finite level, so it gets a floor of -200 that later arithmetic can use.
double levelDb(double value) {
  return value > 0 ? 20 * std::log10(value) : -200.0;
}

}  // namespace

double Noise::next() {
  // Unsigned overflow wraps, which supplies the generator's modulus of 2^32.
  state_ = state_ * 1664525u + 1013904223u;
  // The low 8 bits are dropped because they repeat soonest in such a generator. The remaining 24
  // bits divided by 2^23 give 0 to just under 2, shifted to -1 to just under 1.
  return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
}

Samples pluck(double frequency, double seconds, double brightness, std::uint32_t seed) {
  // The line holds about one period, which sets the pitch: 440 Hz gives 48000 / 440, rounded to
  // 109 samples. At least 2 are needed so that a sample and its neighbour differ.
  const std::size_t length = std::max<std::size_t>(2, std::lround(kRate / frequency));
  Noise noise(seed);
  // The first burst is itself smoothed: a pluck with a soft finger, not a scratch.
  std::vector<double> line(length);
  double smooth = 0;
  for (double& v : line) {
    smooth += (noise.next() - smooth) * (0.35 + 0.6 * brightness);
    v = smooth;
  }
  Samples out(sampleCount(seconds));
  // This must stay below 0.5, or the averaging below would no longer lose energy and the string
  // would not die away. Brightness 0 gives 0.4985 and 1 gives 0.4997.
  const double damping = 0.4985 + 0.0012 * brightness;
  std::size_t at = 0;
  for (double& sample : out) {
    const std::size_t next = (at + 1) % length;
    sample = line[at];
    line[at] = damping * (line[at] + line[next]);
    at = next;
  }
  return out;
}

Samples bell(double frequency, double seconds, double decay) {
  struct Partial {
    double ratio, gain, decayScale;
  };
  // Higher partials start quieter and die faster. With decay 5 the first falls to 1/e in 0.2 s,
  // the last in about 0.06 s.
  constexpr Partial kPartials[] = {
      {1.0, 1.0, 1.0}, {2.0, 0.35, 1.6}, {3.01, 0.12, 2.4}, {4.2, 0.05, 3.5}};
  Samples out(sampleCount(seconds));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, t / 0.004);
    double v = 0;
    for (const Partial& p : kPartials)
      v +=
          p.gain * std::exp(-t * decay * p.decayScale) * std::sin(kTwoPi * frequency * p.ratio * t);
    out[i] = attack * v;
  }
  return out;
}

Samples knock(double frequency, double seconds) {
  Samples out(sampleCount(seconds));
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = frequency * (1.0 + 0.8 * std::exp(-t * 60));
    // The phase is summed step by step because the frequency changes, from 1.8 times the given one
    // down towards it.
    phase += kTwoPi * f / kRate;
    const double attack = std::min(1.0, t / 0.002);
    out[i] = attack * std::exp(-t * 28) * (std::sin(phase) + 0.2 * std::sin(2 * phase));
  }
  return out;
}

Samples flick(double seconds, double cutoff, std::uint32_t seed) {
  Noise noise(seed);
  Samples out(sampleCount(seconds));
  // The share of the gap closed per sample: a cutoff of 2000 Hz gives about 0.23.
  const double k = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
  double low = 0, lower = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    low += (noise.next() - low) * k;
    lower += (low - lower) * k;
    const double attack = std::min(1.0, t / 0.003);
    // Dividing by the length makes the decay reach exp(-9), about 0.0001, at the end of a flick of
    // any length.
    out[i] = attack * std::exp(-t * 9 / seconds) * lower;
  }
  return out;
}

void mixIn(Samples& into, const Samples& part, double at, double gain) {
  const std::size_t from = sampleCount(at);
  if (into.size() < from + part.size()) into.resize(from + part.size(), 0.0);
  for (std::size_t i = 0; i < part.size(); ++i) into[from + i] += gain * part[i];
}

void finish(Samples& sound, double targetDb, double ceilingDb) {
  // A short fade at the end, so no sound stops with a click.
  const std::size_t fade = std::min<std::size_t>(sound.size(), sampleCount(0.008));
  for (std::size_t i = 0; i < fade; ++i)
    sound[sound.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
  // Measured after the fade, so the gain makes up for what the fade took away.
  const double loud = loudnessDb(toPcm(sound));
  double gain = std::pow(10.0, (targetDb - loud) / 20);
  double peak = 0;
  for (double v : sound) peak = std::max(peak, std::abs(v));
  const double ceiling = std::pow(10.0, ceilingDb / 20);
  // The peak limit wins over the loudness target: peak 0.5 with gain 2 would pass a ceiling of
  // 0.84, so the gain drops to 1.68. A silent sound never gets here, so there is no division by
  // zero.
  if (peak * gain > ceiling) gain = ceiling / peak;
  for (double& v : sound) v *= gain;
}

double loudnessDb(const std::vector<std::int16_t>& samples) {
  const std::size_t window = sampleCount(0.05);
  // Windows of 2400 samples start 480 apart, so a short burst is not missed by falling across a
  // boundary.
  const std::size_t step = window / 5;
  double best = 0;
  for (std::size_t from = 0; from < samples.size(); from += step) {
    const std::size_t to = std::min(samples.size(), from + window);
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) {
      const double v = samples[i] / 32768.0;
      sum += v * v;
    }
    // A window cut short by the end counts as if the rest were silence.
    best = std::max(best, sum / static_cast<double>(window));
    // Later windows would hold just a part of this one, so they could not be louder.
    if (to == samples.size()) break;
  }
  return levelDb(std::sqrt(best));
}

double peakDb(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  // Widened to int because the size of -32768 does not fit in 16 bits.
  for (std::int16_t v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return levelDb(peak / 32768.0);
}

std::vector<std::int16_t> toPcm(const Samples& sound) {
  std::vector<std::int16_t> pcm(sound.size());
  for (std::size_t i = 0; i < sound.size(); ++i)
    pcm[i] =
        static_cast<std::int16_t>(std::clamp(std::lround(sound[i] * 32767.0), -32768L, 32767L));
  return pcm;
}

}  // namespace art::sounds

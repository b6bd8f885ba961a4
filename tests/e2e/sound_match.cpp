// Finds a sound in what SDL's disk audio driver wrote: each place in the stream (16-bit stereo)
// where a sound starts, and how well one of the tool's own sounds (a mono WAV) explains it, as
// a gain on each channel.
//
//   sound_match STREAM.raw SOUND.wav
//
// One line a sound found in the stream: "<frame> <left gain> <right gain> <residual>", the
// residual being the share of the stream's energy there that the gains leave unexplained (0
// when the stream holds exactly the sound, scaled on each side). Nothing when the stream is
// silent; status 2 when a file cannot be read.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "art/sounds/wav.h"

namespace {

constexpr int kOnsetLevel = 64;      // a sample this far from silence starts a sound
constexpr long kSearch = 512;        // frames either side of the onset to align the sound
constexpr long kQuietBefore = 2400;  // 50 ms of silence before an onset

struct Fit {
  double left = 0, right = 0, residual = 1;
};

Fit fitAt(const std::vector<std::int16_t>& stream, long frames, long at,
          const std::vector<std::int16_t>& sound) {
  double ww = 0, lw = 0, rw = 0, ll = 0, rr = 0;
  for (std::size_t i = 0; i < sound.size(); ++i) {
    const long f = at + static_cast<long>(i);
    const double w = sound[i];
    const double l = f >= 0 && f < frames ? stream[2 * f] : 0;
    const double r = f >= 0 && f < frames ? stream[2 * f + 1] : 0;
    ww += w * w;
    lw += l * w;
    rw += r * w;
    ll += l * l;
    rr += r * r;
  }
  Fit fit;
  if (ww <= 0 || ll + rr <= 0) return fit;
  fit.left = lw / ww;
  fit.right = rw / ww;
  // What the two gains leave: |x - g w|^2 = |x|^2 - g (x . w), on each channel.
  const double left = ll - fit.left * lw, right = rr - fit.right * rw;
  fit.residual = (left + right) / (ll + rr);
  return fit;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sound_match STREAM.raw SOUND.wav\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "sound_match: cannot read %s\n", argv[1]);
    return 2;
  }
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::int16_t> stream(bytes.size() / 2);
  for (std::size_t i = 0; i < stream.size(); ++i)
    stream[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                          (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  std::vector<std::int16_t> sound;
  try {
    sound = art::sounds::readWav(argv[2]).samples;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sound_match: %s\n", e.what());
    return 2;
  }
  const long frames = static_cast<long>(stream.size() / 2);
  long soundOnset = 0;
  while (soundOnset < static_cast<long>(sound.size()) && std::abs(sound[soundOnset]) < 16)
    ++soundOnset;
  long quiet = kQuietBefore;
  for (long f = 0; f < frames; ++f) {
    const bool loud = std::abs(stream[2 * f]) + std::abs(stream[2 * f + 1]) > kOnsetLevel;
    if (!loud) {
      ++quiet;
      continue;
    }
    if (quiet < kQuietBefore) {
      quiet = 0;
      continue;
    }
    Fit best;
    long bestAt = f;
    for (long at = f - soundOnset - kSearch; at <= f - soundOnset + kSearch; ++at) {
      const Fit fit = fitAt(stream, frames, at, sound);
      if (fit.residual < best.residual) {
        best = fit;
        bestAt = at;
      }
    }
    std::printf("%ld %.4f %.4f %.6f\n", bestAt, best.left, best.right, best.residual);
    // The sound's own length on, the next may start.
    f = std::max(f, bestAt + static_cast<long>(sound.size()));
    quiet = 0;
  }
  return 0;
}

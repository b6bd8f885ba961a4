/*
 * Turns samples into the bytes of a WAV file and back, and judges the result. writeWav and readWav
 * add the file access around wavBytes and parseWav, which work in memory. parseWav decides whether
 * the bytes can be read at all, while checkSound and checkLoudnessSpread apply the limits on
 * format, length, peak and evenness. Failures are thrown as runtime_error, with readWav putting
 * the path in front of parseWav's reason.
 */
#include "art/sounds/wav.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "art/sounds/synth.h"

namespace art::sounds {

namespace {

// Writes the low byte first, as WAV requires, whatever the byte order of the machine.
void put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}
// Copies exactly four characters, so a shorter tag needs padding, as in "fmt " with its space.
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

// Does no bounds check: the caller must know that four bytes exist from this position.
std::uint32_t get32(const std::vector<std::uint8_t>& in, std::size_t at) {
  return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) |
         (static_cast<std::uint32_t>(in[at + 3]) << 24);
}
unsigned get16(const std::vector<std::uint8_t>& in, std::size_t at) {
  return in[at] | (in[at + 1] << 8);
}

std::string fixed(double v) {
  std::ostringstream s;
  s.precision(2);
  s << std::fixed << v;
  return s.str();
}

}  // namespace

std::vector<std::uint8_t> wavBytes(const std::vector<std::int16_t>& samples, int rate) {
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  putTag(out, "RIFF");
  // The RIFF size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
  // data header make 36. Six samples give 48 here and a file of 56 bytes.
  put32(out, 36 + dataSize);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // one channel
  put32(out, static_cast<std::uint32_t>(rate));
  // Bytes a second, at two bytes a sample; the next two fields are bytes per frame and bits per
  // sample.
  put32(out, static_cast<std::uint32_t>(rate * 2));
  put16(out, 2);
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataSize);
  // The cast keeps the bit pattern of negative samples, so -1 is written as ff ff.
  for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
  return out;
}

void writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate) {
  const std::vector<std::uint8_t> bytes = wavBytes(samples, rate);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Flushing first brings out errors in writing buffered bytes. A failed open also leaves the
  // stream in a failed state, so this one test covers both.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

WavData parseWav(const std::vector<std::uint8_t>& in) {
  if (in.size() < 12 || std::memcmp(in.data(), "RIFF", 4) != 0 ||
      std::memcmp(in.data() + 8, "WAVE", 4) != 0)
    throw std::runtime_error("not a RIFF WAVE file");
  WavData wav;
  bool sawFormat = false;
  // A chunk header takes 8 bytes; fewer left over at the end are ignored.
  for (std::size_t at = 12; at + 8 <= in.size();) {
    const std::uint32_t size = get32(in, at + 4);
    // Subtracting from the file size avoids a sum that could overflow, and the loop condition
    // keeps the result from going below zero.
    if (size > in.size() - at - 8) throw std::runtime_error("a chunk runs past the end");
    const std::size_t body = at + 8;
    // A format chunk shorter than 16 bytes is skipped like an unknown one, because the fields read
    // below would lie past its end.
    if (std::memcmp(in.data() + at, "fmt ", 4) == 0 && size >= 16) {
      if (get16(in, body) != 1) throw std::runtime_error("not PCM");
      wav.channels = static_cast<int>(get16(in, body + 2));
      wav.rate = static_cast<int>(get32(in, body + 4));
      wav.bits = static_cast<int>(get16(in, body + 14));
      sawFormat = true;
    } else if (std::memcmp(in.data() + at, "data", 4) == 0) {
      // The samples cannot be decoded until the format is known, so the order of the chunks
      // matters.
      if (!sawFormat || wav.bits != 16) throw std::runtime_error("data before a 16-bit format");
      for (std::size_t i = 0; i + 1 < size; i += 2)
        wav.samples.push_back(static_cast<std::int16_t>(get16(in, body + i)));
      // Reading stops at the first data chunk, and whatever follows it is not looked at.
      return wav;
    }
    // Chunks start at even offsets, so an odd size has a padding byte after it: size 5 moves on by
    // 8 + 5 + 1 = 14.
    at = body + size + (size & 1);
  }
  throw std::runtime_error("no data chunk");
}

WavData readWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  try {
    return parseWav(bytes);
  } catch (const std::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

void checkSound(const std::string& name, const WavData& wav) {
  // Checked first because the length test below counts samples, which measure time only at this
  // rate with one channel.
  if (wav.channels != 1 || wav.rate != kRate || wav.bits != 16)
    throw std::runtime_error(name + ": not 16-bit mono at 48 kHz");
  // Without this an empty sound would pass, as its peak reads -200 dB.
  if (wav.samples.empty()) throw std::runtime_error(name + ": no samples");
  if (wav.samples.size() >= static_cast<std::size_t>(kRate))
    throw std::runtime_error(name + ": a second or longer");
  const double peak = peakDb(wav.samples);
  if (peak > -1.0) throw std::runtime_error(name + ": peak " + fixed(peak) + " dBFS, above -1");
}

void checkLoudnessSpread(const std::vector<std::pair<std::string, double>>& loudness) {
  // With no entries both iterators below would be the end and could not be dereferenced.
  if (loudness.empty()) return;
  const auto [quiet, loud] =
      std::minmax_element(loudness.begin(), loudness.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; });
  // If the two extremes are close enough, so is any other pair. Exactly 6 dB still passes.
  if (loud->second - quiet->second > 6.0)
    throw std::runtime_error(loud->first + " (" + fixed(loud->second) + " dB) and " + quiet->first +
                             " (" + fixed(quiet->second) + " dB) lie more than 6 dB apart");
}

}  // namespace art::sounds

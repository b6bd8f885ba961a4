// The synthesised sounds: what the games load must be short, unclipped, evenly loud, and each
// its own; and the checks the build runs must reject sounds that are not.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/sounds/catalogue.h"
#include "art/sounds/synth.h"
#include "art/sounds/wav.h"

namespace art::sounds {
namespace {

// A trailing comma adds no empty item and an empty list gives an empty vector, because getline
// fails once nothing is left to read.
std::vector<std::string> splitList(const std::string& list) {
  std::vector<std::string> out;
  std::stringstream in(list);
  for (std::string name; std::getline(in, name, ',');) out.push_back(name);
  return out;
}

struct Named {
  std::string game, name;
};

// The game stays beside the name because makeSound needs both and a name may occur in more than
// one game.
std::vector<Named> everySound() {
  std::vector<Named> all;
  for (const SoundFamily& f : soundFamilies())
    for (const std::string& n : f.names) all.push_back({f.game, n});
  return all;
}

TEST(SoundCatalogue, NamesTheSoundsTheBuildInstalls) {
  // These stop the test on null, since the comparisons below dereference the same results.
  ASSERT_NE(findSoundFamily("velmir"), nullptr);
  ASSERT_NE(findSoundFamily("zinko"), nullptr);
  // Vectors compare in order, so the build's list must have the same names in the same sequence as
  // the catalogue, not just the same set.
  EXPECT_EQ(findSoundFamily("velmir")->names, splitList(VELMIR_SOUNDS));
  EXPECT_EQ(findSoundFamily("zinko")->names, splitList(ZINKO_SOUNDS));
  EXPECT_EQ(findSoundFamily("other"), nullptr);
  EXPECT_THROW(makeSound("velmir", "nothing"), std::runtime_error);
}

TEST(SoundCatalogue, EverySoundIsShortUnclippedAndEvenlyLoud) {
  std::vector<std::pair<std::string, double>> loudness;
  for (const Named& s : everySound()) {
    SCOPED_TRACE(s.game + "/" + s.name);
    // Going through bytes and back means the checks judge what a file would hold, not the samples
    // in memory.
    const WavData wav = parseWav(wavBytes(makeSound(s.game, s.name), kRate));
    EXPECT_NO_THROW(checkSound(s.name, wav));
    // 48000 / 50 is 960 samples, the count in 20 ms.
    EXPECT_GT(wav.samples.size(), kRate / 50u) << "shorter than 20 ms";
    EXPECT_LT(wav.samples.size(), static_cast<std::size_t>(kRate));
    EXPECT_LE(peakDb(wav.samples), -1.0);
    const double loud = loudnessDb(wav.samples);
    // finish may leave a sound quieter than its target when the peak limit wins, hence a
    // tolerance. With 3 dB either side of -18, the extremes -21 and -15 are still within the 6 dB
    // that checkLoudnessSpread allows.
    EXPECT_NEAR(loud, kLoudnessDb, 3.0);
    loudness.emplace_back(s.game + "/" + s.name, loud);
  }
  // This compares the sounds of both games together, which is stricter than the tool's check, run
  // on one game at a time.
  EXPECT_NO_THROW(checkLoudnessSpread(loudness));
}

TEST(SoundCatalogue, SoundsAreTheSameOnEveryCallAndEachItsOwn) {
  // Whole sample vectors are the set's keys, so insert reports false when a sound of the same game
  // already has identical samples.
  std::map<std::string, std::set<std::vector<std::int16_t>>> seen;  // by game
  for (const Named& s : everySound()) {
    SCOPED_TRACE(s.game + "/" + s.name);
    const std::vector<std::int16_t> first = makeSound(s.game, s.name);
    EXPECT_EQ(first, makeSound(s.game, s.name));
    // A sound may serve both games (the focus tick, a refusal), never two events of one game.
    EXPECT_TRUE(seen[s.game].insert(first).second) << "the same samples as another sound";
  }
}

TEST(SoundCatalogue, SoundsEndInSilence) {
  for (const Named& s : everySound()) {
    const std::vector<std::int16_t> pcm = makeSound(s.game, s.name);
    // An exact zero can be asked for because the fade in finish multiplies the last sample by 0.
    EXPECT_EQ(pcm.back(), 0) << s.game << "/" << s.name << " stops with a click";
  }
}

// Sounds the build's check must refuse, each with the figure it names.
struct Faulty {
  const char* label;
  WavData wav;
  // Text that must occur in the exception's message, so that a refusal for some other reason fails
  // the test.
  const char* named;
};

// A step of 0.05 radians gives about 126 samples a cycle, so 4800 samples hold some 38 cycles and
// the peak comes very close to the amplitude.
std::vector<std::int16_t> tone(std::size_t count, int amplitude) {
  std::vector<std::int16_t> s(count);
  for (std::size_t i = 0; i < count; ++i)
    s[i] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(i * 0.05)));
  return s;
}

TEST(SoundChecks, RefuseSoundsTheGamesMustNotGet) {
  // Each case breaks one rule of checkSound and keeps the rest. The limit of -1 dB lies near
  // 29204, so amplitude 29300 (-0.97 dB) is just over it.
  const Faulty cases[] = {
      {"clipping", {1, kRate, 16, tone(4800, 32767)}, "peak"},
      {"just over -1 dBFS", {1, kRate, 16, tone(4800, 29300)}, "peak"},
      {"a second long", {1, kRate, 16, tone(kRate, 8000)}, "second"},
      {"stereo", {2, kRate, 16, tone(4800, 8000)}, "mono"},
      {"44.1 kHz", {1, 44100, 16, tone(4800, 8000)}, "48 kHz"},
      {"empty", {1, kRate, 16, {}}, "no samples"},
  };
  for (const Faulty& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      checkSound("s", c.wav);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
  // The other side of the limit: 29000 / 32768 is about -1.06 dB and passes.
  EXPECT_NO_THROW(checkSound("s", {1, kRate, 16, tone(4800, 29000)}));
}

TEST(SoundChecks, LoudnessSpreadNamesThePairApart) {
  // The extremes are -18 and -12.1, 5.9 dB apart, so this just passes.
  EXPECT_NO_THROW(checkLoudnessSpread({{"a", -18}, {"b", -12.1}, {"c", -15}}));
  try {
    checkLoudnessSpread({{"a", -18}, {"loud", -11.5}, {"quiet", -18.1}});
    ADD_FAILURE() << "accepted 6.6 dB apart";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("loud"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("quiet"), std::string::npos);
  }
}

TEST(SoundChecks, LoudnessAndPeakReadKnownSignals) {
  // A full-scale square wave: RMS and peak both at 0 dB; halved, both at -6.02.
  std::vector<std::int16_t> square(4800);
  // The sign flips every 24 samples, a 1 kHz square wave. Its samples all have size 16384, half of
  // 32768, so RMS and peak agree.
  for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 24) % 2 ? 16384 : -16384;
  EXPECT_NEAR(peakDb(square), -6.02, 0.01);
  EXPECT_NEAR(loudnessDb(square), -6.02, 0.01);
  // A burst of 10 ms in silence reads as its energy spread over 50 ms.
  std::vector<std::int16_t> burst(9600, 0);
  // The 480 loud samples fill a fifth of a 2400-sample window, which costs about 7 dB and gives
  // -13.01.
  for (std::size_t i = 2400; i < 2880; ++i) burst[i] = (i / 24) % 2 ? 16384 : -16384;
  EXPECT_NEAR(loudnessDb(burst), -6.02 - 10 * std::log10(5.0), 0.05);
}

TEST(SoundWav, WrittenBytesReadBackAndDamageIsRefused) {
  // Both ends of the 16-bit range and -1 are here to show up a lost sign or swapped bytes.
  const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234};
  const std::vector<std::uint8_t> bytes = wavBytes(samples, kRate);
  // The 44 bytes are 12 of RIFF header, 24 of format chunk and 8 of data chunk header.
  EXPECT_EQ(bytes.size(), 44 + samples.size() * 2);
  const WavData back = parseWav(bytes);
  EXPECT_EQ(back.channels, 1);
  EXPECT_EQ(back.rate, kRate);
  EXPECT_EQ(back.bits, 16);
  EXPECT_EQ(back.samples, samples);

  struct Damage {
    const char* label;
    std::size_t keep;  // bytes kept from the start
  } cuts[] = {{"no header", 8}, {"no format", 12}, {"data cut short", bytes.size() - 3}};
  // The cuts reach different refusals in parseWav: 8 bytes are too few for the header, 12 leave no
  // chunk to find, and 53 leave 9 bytes of data where the chunk claims 12.
  for (const Damage& d : cuts) {
    SCOPED_TRACE(d.label);
    EXPECT_THROW(parseWav({bytes.begin(), bytes.begin() + static_cast<long>(d.keep)}),
                 std::runtime_error);
  }
}

}  // namespace
}  // namespace art::sounds

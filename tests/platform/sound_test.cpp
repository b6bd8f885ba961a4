// Sound in a headless session: when it is on (options, the kept choice, M), what a played sound
// becomes (its pan across the window, its pitch, the frame), which files load, and how a sound
// is turned into the stereo samples the device gets.
#include "platform/sound.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "art/sounds/wav.h"
#include "headless_fixture.h"
#include "platform/graphics.h"
#include "platform/identity.h"
#include "platform/input.h"
#include "platform/sound/cue_render.h"
#include "platform/sound/sound_choice.h"
#include "platform/sound/sound_inside.h"
#include "platform/speech.h"

namespace {

using namespace platform;
using platform::testing::HeardSound;
using platform::testing::SpokenLine;
using platform::testing::takeSounds;
using platform::testing::takeSpoken;

// Also the name of the folder, under the state folder, that holds the kept choice.
constexpr const char* kId = "org.example.soundtest";

// Of two contrary options the later one wins, and options about other things, such as speech,
// leave the decision to the kept choice.
TEST(SoundChoice, OptionsWinThenTheKeptChoiceThenOn) {
  struct Case {
    std::vector<std::string> args;
    std::optional<bool> kept;
    bool want;
  };
  const std::optional<bool> none, on = true, off = false;
  const std::vector<Case> cases = {
      {{}, none, true},
      {{}, off, false},
      {{}, on, true},
      {{"--no-sound"}, on, false},
      {{"--sound"}, off, true},
      {{"--sound", "--no-sound"}, none, false},
      {{"--no-sound", "--sound"}, off, true},
      {{"--speech", "--no-speech"}, off, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // The program's name comes first, as in a real argv, so the options start at index 1.
    args.insert(args.begin(), "game");
    std::vector<char*> argv;
    // These pointers reach into the strings of args, which must not change from here on. No null
    // pointer ends the list; the count alone says how long it is.
    for (std::string& a : args) argv.push_back(a.data());
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(detail::decideSound(detail::soundOption(static_cast<int>(argv.size()), argv.data()),
                                  c.kept),
              c.want);
  }
}

TEST(SoundChoice, AKeptEntryIsOnOrOffAndAnythingElseIsNoChoice) {
  struct Case {
    std::string text;
    std::optional<bool> want;
  };
  // The text given with a length of 5 keeps its zero byte, which a string made from the bare
  // literal would lose. It shows that even one byte after a good entry makes it no choice.
  const std::vector<Case> cases = {
      {"on\n", true},          {"off\n", false},
      {"on", std::nullopt},    {"", std::nullopt},
      {"Off\n", std::nullopt}, {"off\noff\n", std::nullopt},
      {"\n", std::nullopt},    {std::string("off\n\0", 5), std::nullopt},
      {"1\n", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(detail::parseSoundChoice(c.text), c.want) << ::testing::PrintToString(c.text);
}

// The pan is 2 * x / width - 1, held between -1 and 1: 200 of 800 gives -0.5, and 900 of 800 stays
// at 1. A width of 0 gives the middle instead of a division by zero.
TEST(SoundPlace, PanRunsFromTheLeftEdgeToTheRight) {
  struct Case {
    int x, width;
    double want;
  };
  const std::vector<Case> cases = {
      {0, 800, -1.0},   {400, 800, 0.0}, {800, 800, 1.0},  {200, 800, -0.5}, {600, 800, 0.5},
      {-50, 800, -1.0}, {900, 800, 1.0}, {512, 1024, 0.0}, {100, 0, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(detail::panAcross(c.x, c.width), c.want) << c.x << " of " << c.width;
}

TEST(SoundPlace, EqualPowerGainsPutTheSoundOnItsSide) {
  struct Case {
    double pan, left, right;
  };
  // In the middle each channel has the gain 0.707, whose square is half the power. A pan that is
  // not a number counts as the middle.
  const double half = std::sqrt(0.5);
  const std::vector<Case> cases = {
      {-1, 1, 0}, {0, half, half}, {1, 0, 1},
      {-3, 1, 0}, {3, 0, 1},       {std::numeric_limits<double>::quiet_NaN(), half, half},
  };
  for (const Case& c : cases) {
    const detail::PanGains g = detail::panGains(c.pan);
    EXPECT_NEAR(g.left, c.left, 1e-12) << "pan " << c.pan;
    EXPECT_NEAR(g.right, c.right, 1e-12) << "pan " << c.pan;
    EXPECT_NEAR(g.left * g.left + g.right * g.right, 1.0, 1e-12) << "the same power everywhere";
  }
  // Half way to the left, the left channel carries more.
  const detail::PanGains leftish = detail::panGains(-0.5);
  // Gains that follow cosine and sine over a quarter circle give 0.924 and 0.383 here, a ratio of
  // 2.41. Square roots of a linear share would also keep the power equal, but give 0.866 and 0.5,
  // a ratio of 1.73, and fail.
  EXPECT_GT(leftish.left, 2 * leftish.right);
}

TEST(SoundPlace, RenderedCueIsPannedStereoAtItsPitch) {
  const std::vector<std::int16_t> ramp = {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000};
  // Full left: the right channel silent; the samples themselves.
  std::vector<std::int16_t> left = detail::renderCue(ramp, -1, 1);
  // Left and right alternate, so 8 samples become 16 values. The size is asserted because the loop
  // below indexes by it.
  ASSERT_EQ(left.size(), 16u);
  for (std::size_t i = 0; i < ramp.size(); ++i) {
    EXPECT_EQ(left[2 * i], ramp[i]);
    EXPECT_EQ(left[2 * i + 1], 0);
  }
  // Twice the pitch: every second sample, half as long; full right.
  std::vector<std::int16_t> high = detail::renderCue(ramp, 1, 2);
  ASSERT_EQ(high.size(), 8u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(high[2 * i], 0);
    EXPECT_EQ(high[2 * i + 1], ramp[2 * i]);
  }
  // Half the pitch: twice as long, read between the samples.
  std::vector<std::int16_t> low = detail::renderCue(ramp, -1, 0.5);
  ASSERT_EQ(low.size(), 32u);
  // Value 2 * 3 is the left channel of the fourth pair, read at position 3 * 0.5 = 1.5, half way
  // between 1000 and 2000.
  EXPECT_EQ(low[2 * 3], 1500);
  // Pitches past a quarter or four times are taken as those; nonsense as unchanged.
  EXPECT_EQ(detail::renderCue(ramp, 0, 100).size(), 4u);
  // Zero counts as too low, not as nonsense: at a quarter of the pitch 8 samples become 32 pairs,
  // so 64 values. The 100 above is taken as 4, which leaves 2 pairs.
  EXPECT_EQ(detail::renderCue(ramp, 0, 0).size(), 64u);
  EXPECT_EQ(detail::renderCue(ramp, 0, std::numeric_limits<double>::quiet_NaN()).size(), 16u);
  EXPECT_TRUE(detail::renderCue({}, 0, 1).empty());
}

// A session 800 pixels wide with the game's id and a state folder of its own.
class Sound : public ::testing::Test {
 protected:
  // The pans expected below follow from this width: x = 600 is 0.5, x = 400 is 0.
  static constexpr int kWidth = 800;

  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The process number and the test's name keep tests that run at the same time out of each
    // other's folders.
    home_ = std::filesystem::path(TEST_OUTPUT_DIR) /
            ("sound-state-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_);
    // Copied into a string before setenv, which may make the pointer from getenv invalid. Unset
    // and empty are both kept as empty.
    oldState_ = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
    ::setenv("XDG_STATE_HOME", home_.c_str(), 1);
    // Created only now, so that the session and all that follows see the test's own state folder
    // and not the user's.
    session_ = std::make_unique<platform::testing::HeadlessSession>();
    openGraphicsWindow(kWidth, 100, 0, 60, 0);
    setApplicationId(kId);
    // Empties the list of heard sounds, so that a test counts only its own.
    takeSounds();
  }
  void TearDown() override {
    // The session ends first, while the state folder is still the test's; the variable is put back
    // next and the folder goes last.
    session_.reset();
    setApplicationId("");
    if (oldState_.empty())
      ::unsetenv("XDG_STATE_HOME");
    else
      ::setenv("XDG_STATE_HOME", oldState_.c_str(), 1);
    std::filesystem::remove_all(home_);
  }

  // A sound file under the test's folder; samples as given, one channel at 48 kHz unless said.
  std::string writeSound(const std::string& name, const std::vector<std::int16_t>& samples,
                         int rate = 48000) {
    // The name is given without its ending, and is also the name under which the sound is heard
    // later. In writeBytes the caller gives the ending.
    const std::string path = (home_ / (name + ".wav")).string();
    art::sounds::writeWav(path, samples, rate);
    return path;
  }
  std::string writeBytes(const std::string& name, const std::string& bytes) {
    const std::string path = (home_ / name).string();
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::filesystem::path keptFile() const { return home_ / kId / "sound"; }
  void keep(const std::string& text) {
    // Opening a file for writing does not create its folder.
    std::filesystem::create_directories(keptFile().parent_path());
    std::ofstream(keptFile(), std::ios::binary) << text;
  }
  // No file gives nullopt and an empty file an empty string, so a test can tell nothing kept from
  // something kept.
  std::optional<std::string> kept() const {
    std::ifstream file(keptFile(), std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Stands for a start of the game with these options. Called again within one session, it decides
  // anew from the options and the kept file.
  static void start(std::vector<std::string> args) {
    args.insert(args.begin(), "game");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    detail::startSound(static_cast<int>(argv.size()), argv.data());
  }

  // A pointer, so that SetUp can create the session after setting the environment and TearDown can
  // end it before the folder goes.
  std::unique_ptr<platform::testing::HeadlessSession> session_;
  std::filesystem::path home_;
  std::string oldState_;
};

void expectHeard(const std::vector<HeardSound>& heard, const std::vector<HeardSound>& want) {
  // A failure here leaves only this function, before the loop can index past the shorter list; the
  // calling test goes on.
  ASSERT_EQ(heard.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "sound " << i);
    EXPECT_EQ(heard[i].name, want[i].name);
    EXPECT_NEAR(heard[i].pan, want[i].pan, 1e-9);
    EXPECT_NEAR(heard[i].pitch, want[i].pitch, 1e-9);
    EXPECT_EQ(heard[i].frame, want[i].frame);
  }
}

TEST_F(Sound, PlayedSoundsAreHeardWithTheirPlacePitchAndFrame) {
  const TSound* laid = loadSound(writeSound("laid", {0, 100, -100, 50}));
  const TSound* tick = loadSound(writeSound("tick", {0, 10}));
  ASSERT_NE(laid, nullptr);
  ASSERT_NE(tick, nullptr);
  // The path is spelled just as writeSound made it, and the same object must come back.
  EXPECT_EQ(loadSound(home_.string() + "/laid.wav"), laid) << "one path, one sound";
  playSound(laid, 0);
  playSound(tick, 600, 1.5);
  // Sounds played before any flip carry frame 1; these two flips bring the count to 3 for the next
  // pair.
  flipFrame(-1);
  flipFrame(-1);
  playSound(laid, 400);
  playSound(tick, 800, 0.75);
  playSound(nullptr, 100);  // a sound that did not load plays nothing
  expectHeard(takeSounds(),
              {{"laid", -1, 1, 1}, {"tick", 0.5, 1.5, 1}, {"laid", 0, 1, 3}, {"tick", 1, 0.75, 3}});
  EXPECT_TRUE(takeSounds().empty()) << "taking them clears them";
  EXPECT_EQ(soundProblem(), "") << "a headless session never opens a device";
}

TEST_F(Sound, FilesThatAreNoSoundOfOursGiveNoObject) {
  const std::vector<std::int16_t> samples(100, 1000);
  std::vector<std::uint8_t> good = art::sounds::wavBytes(samples, 48000);
  std::vector<std::uint8_t> stereo = good;
  // The low byte of the channel count; the high byte after it is already 0. The samples stay as
  // they are, so only the header calls the file stereo.
  stereo[22] = 2;  // channels
  struct Case {
    const char* label;
    std::string path;
  } cases[] = {
      {"missing", (home_ / "nothing.wav").string()},
      {"44.1 kHz", writeSound("slow", samples, 44100)},
      {"stereo", writeBytes("stereo.wav", std::string(stereo.begin(), stereo.end()))},
      {"not a WAV", writeBytes("text.wav", "RIFF....WAVEfmt nothing at all here")},
      {"empty", writeBytes("empty.wav", "")},
      {"cut short", writeBytes("short.wav", std::string(good.begin(), good.begin() + 30))},
  };
  for (const Case& c : cases) EXPECT_EQ(loadSound(c.path), nullptr) << c.label;
  // The unchanged bytes, written by the same helper, do load, so the refusals above come from what
  // was changed in them.
  EXPECT_NE(loadSound(writeBytes("good.wav", std::string(good.begin(), good.end()))), nullptr);
}

TEST_F(Sound, OnUnlessAnOptionOrTheKeptChoiceSaysOff) {
  const TSound* laid = loadSound(writeSound("laid", {0, 100}));
  struct Case {
    std::vector<std::string> args;
    const char* keptText;  // nullptr: nothing kept
    bool want;
  };
  const std::vector<Case> cases = {
      {{}, nullptr, true},
      {{}, "off\n", false},
      {{}, "on\n", true},
      {{}, "damaged\n", true},
      {{"--sound"}, "off\n", true},
      {{"--no-sound"}, "on\n", false},
      {{"--no-sound"}, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << ::testing::PrintToString(c.args) << " kept "
                                      << (c.keptText ? c.keptText : "nothing"));
    // Clears what the case before left; the file must be as the case wants it before start reads
    // it.
    std::filesystem::remove_all(keptFile());
    if (c.keptText) keep(c.keptText);
    start(c.args);
    EXPECT_EQ(soundOn(), c.want);
    playSound(laid, 10);
    EXPECT_EQ(takeSounds().size(), c.want ? 1u : 0u);
    // The damaged text too must still be there: it counts as no choice, but is not replaced.
    EXPECT_EQ(kept(), c.keptText ? std::optional<std::string>(c.keptText) : std::nullopt)
        << "starting changes nothing kept";
  }
}

TEST_F(Sound, MTogglesSaysAndKeepsTheChoiceAndIsNoKeyForTheGame) {
  const TSound* laid = loadSound(writeSound("laid", {0, 100}));
  start({});
  struct Step {
    bool speech;
    bool wantOn;
    std::vector<SpokenLine> wantSaid;
    const char* wantKept;
  };
  // Each step begins where the one before ended, from sound on at the start, so their order
  // matters. With speech off the key still toggles and keeps the choice, but nothing is said.
  const std::vector<Step> steps = {
      {false, false, {}, "off\n"},
      {false, true, {}, "on\n"},
      {true, false, {{"Sound off", SpeechKind::kEvent}}, "off\n"},
      {true, true, {{"Sound on", SpeechKind::kEvent}}, "on\n"},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(::testing::Message() << "step " << i);
    setSpeechOn(step.speech);
    // Drops whatever was said up to now, so that only the line caused by M is compared.
    takeSpoken();
    session_->tapKey('M');
    // This query is also what makes the platform act on the tap, so it has to come before soundOn
    // is asked.
    EXPECT_EQ(keyHits('M'), 0) << "M is the platform's";
    EXPECT_EQ(soundOn(), step.wantOn);
    EXPECT_EQ(takeSpoken(), step.wantSaid);
    EXPECT_EQ(kept(), step.wantKept);
    playSound(laid, 10);
    EXPECT_EQ(takeSounds().size(), step.wantOn ? 1u : 0u);
  }
  // The kept choice is the next run's; an option still wins over it.
  session_->tapKey('M');
  keyHits('M');  // the key is seen at the next input query
  EXPECT_FALSE(soundOn());
  // The four steps ended with sound on, so the tap above kept off, and a start without options
  // must find that.
  start({});
  EXPECT_FALSE(soundOn());
  start({"--sound"});
  EXPECT_TRUE(soundOn());
}

}  // namespace

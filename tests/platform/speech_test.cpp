// Speech in a headless session: when it is on (options, the kept choice, Ctrl+S), what is said
// and with which kind, and help read out as it opens.
#include "platform/speech.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/detail/speech_choice.h"
#include "platform/detail/state.h"
#include "platform/help.h"
#include "platform/identity.h"
#include "platform/input.h"

namespace platform::testing {
void PrintTo(const SpokenLine& line, std::ostream* out) {
  *out << (line.kind == SpeechKind::kFocus ? "focus: " : "event: ") << line.text;
}
}  // namespace platform::testing

namespace {

using namespace platform;
using platform::testing::SpokenLine;
using platform::testing::takeSpoken;

constexpr const char* kId = "org.example.speechtest";

TEST(SpeechChoice, TheFirstSourceThatSaysSomethingWins) {
  struct Case {
    std::optional<bool> option, kept, flag;
    bool want;
  };
  const std::optional<bool> none, on = true, off = false;
  const std::vector<Case> cases = {
      {none, none, none, false}, {none, none, on, true}, {none, none, off, false},
      {none, off, on, false},    {none, on, off, true},  {none, on, none, true},
      {off, on, on, false},      {on, off, off, true},   {on, none, none, true},
      {off, none, on, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "option " << c.option.value_or(2) << " kept "
                                      << c.kept.value_or(2) << " flag " << c.flag.value_or(2));
    EXPECT_EQ(detail::decideSpeech(c.option, c.kept, c.flag), c.want);
  }
}

TEST(SpeechChoice, OptionsTheLastOneWinning) {
  struct Case {
    std::vector<std::string> args;
    std::optional<bool> want;
  };
  const std::vector<Case> cases = {
      {{"game"}, std::nullopt},
      {{"game", "--speech"}, true},
      {{"game", "--no-speech"}, false},
      {{"game", "--speech", "--no-speech"}, false},
      {{"game", "--no-speech", "--speech"}, true},
      {{"game", "--speeches", "-speech", "speech"}, std::nullopt},
      {{"--speech"}, std::nullopt},  // the program's own name is no option
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const std::string& arg : c.args) argv.push_back(const_cast<char*>(arg.c_str()));
    EXPECT_EQ(detail::speechOption(static_cast<int>(argv.size()), argv.data()), c.want)
        << ::testing::PrintToString(c.args);
  }
}

TEST(SpeechChoice, AKeptEntryIsOnOrOffAndAnythingElseIsNoChoice) {
  struct Case {
    std::string text;
    std::optional<bool> want;
  };
  const std::vector<Case> cases = {
      {"on\n", true},          {"off\n", false},
      {"on", std::nullopt},    {"", std::nullopt},
      {"On\n", std::nullopt},  {"on\non\n", std::nullopt},
      {"of\n", std::nullopt},  {std::string("on\n\0", 4), std::nullopt},
      {" on\n", std::nullopt}, {"yes\n", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(detail::parseSpeechChoice(c.text), c.want) << ::testing::PrintToString(c.text);
}

// A session with the game's id and a state folder of its own.
class Speech : public platform_test::HeadlessTest {
 protected:
  void SetUp() override {
    home_ = std::filesystem::path(TEST_OUTPUT_DIR) /
            ("speech-state-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(home_);
    oldState_ = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
    ::setenv("XDG_STATE_HOME", home_.c_str(), 1);
    HeadlessTest::SetUp();
    setApplicationId(kId);
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    setApplicationId("");
    if (oldState_.empty())
      ::unsetenv("XDG_STATE_HOME");
    else
      ::setenv("XDG_STATE_HOME", oldState_.c_str(), 1);
    std::filesystem::remove_all(home_);
  }

  std::filesystem::path keptFile() const { return home_ / kId / "speech"; }
  void keep(const std::string& text) {
    std::filesystem::create_directories(keptFile().parent_path());
    std::ofstream(keptFile(), std::ios::binary) << text;
  }
  std::optional<std::string> kept() const {
    std::ifstream file(keptFile(), std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  static void start(std::vector<std::string> args) {
    args.insert(args.begin(), "game");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    detail::startSpeech(static_cast<int>(argv.size()), argv.data());
  }

  std::filesystem::path home_;
  std::string oldState_;
};

TEST_F(Speech, StartsOffWithNothingSaid) {
  EXPECT_FALSE(speechOn());
  say("nothing", SpeechKind::kEvent);
  say("at all", SpeechKind::kFocus);
  EXPECT_TRUE(takeSpoken().empty());
  EXPECT_EQ(speechProblem(), "") << "a headless session never looks for the service";
}

TEST_F(Speech, OptionsWinOverTheKeptChoice) {
  struct Case {
    std::vector<std::string> args;
    const char* keptText;  // nullptr: nothing kept
    bool want;
  };
  const std::vector<Case> cases = {
      {{}, nullptr, false},
      {{}, "on\n", true},
      {{}, "off\n", false},
      {{}, "garbage\n", false},
      {{"--speech"}, "off\n", true},
      {{"--speech"}, nullptr, true},
      {{"--no-speech"}, "on\n", false},
      {{"--speech", "--no-speech"}, "on\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << ::testing::PrintToString(c.args) << " kept "
                                      << (c.keptText ? c.keptText : "nothing"));
    std::filesystem::remove_all(home_);
    if (c.keptText) keep(c.keptText);
    start(c.args);
    EXPECT_EQ(speechOn(), c.want);
    EXPECT_EQ(kept(), c.keptText ? std::optional<std::string>(c.keptText) : std::nullopt)
        << "starting changes nothing kept";
  }
}

TEST_F(Speech, LinesAreRecordedInOrderWithTheirKinds) {
  setSpeechOn(true);
  say("first", SpeechKind::kEvent);
  say("where", SpeechKind::kFocus);
  say("", SpeechKind::kEvent);  // nothing to say
  say("second", SpeechKind::kEvent);
  EXPECT_EQ(takeSpoken(), (std::vector<SpokenLine>{{"first", SpeechKind::kEvent},
                                                   {"where", SpeechKind::kFocus},
                                                   {"second", SpeechKind::kEvent}}));
  EXPECT_TRUE(takeSpoken().empty()) << "taking them clears them";
  setSpeechOn(false);
  say("unheard", SpeechKind::kEvent);
  EXPECT_TRUE(takeSpoken().empty());
}

TEST_F(Speech, CtrlSTogglesKeepsTheChoiceAndIsNoSForTheGame) {
  start({});
  ASSERT_FALSE(speechOn());
  struct Step {
    bool ctrl;
    bool wantOn;
    std::vector<SpokenLine> wantSaid;
    int wantS;  // S hits the game sees
    const char* wantKept;
  };
  const std::vector<Step> steps = {
      {true, true, {{"Speech on", SpeechKind::kEvent}}, 0, "on\n"},
      {false, true, {}, 1, "on\n"},
      {true, false, {}, 0, "off\n"},
      {false, false, {}, 1, "off\n"},
      {true, true, {{"Speech on", SpeechKind::kEvent}}, 0, "on\n"},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(::testing::Message() << "step " << i);
    if (step.ctrl)
      session_->tapCtrlKey('S');
    else
      session_->tapKey('S');
    EXPECT_EQ(keyHits('S'), step.wantS);
    EXPECT_EQ(speechOn(), step.wantOn);
    EXPECT_EQ(takeSpoken(), step.wantSaid);
    EXPECT_EQ(kept(), step.wantKept);
  }
  // The kept choice is the next run's.
  start({});
  EXPECT_TRUE(speechOn());
}

TEST_F(Speech, HelpIsReadOutAsItOpensWhenSpeechIsOn) {
  setHelp([] {
    HelpPage page;
    page.title = "Rules";
    page.lines = {"Play a card.", "", "Esc leaves."};
    return page;
  });
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "speech on" : "speech off");
    setSpeechOn(on);
    session_->tapKey(kKeyF1);
    int helpFrames = 0;
    session_->setFrameHook([&](int) {
      if (helpShown() && ++helpFrames == 2) session_->tapKey(kKeyF1);
    });
    flipFrame(-1);
    session_->setFrameHook(nullptr);
    ASSERT_EQ(helpFrames, 3) << "help opened and closed (the closing key is seen a frame later)";
    const std::vector<SpokenLine> want =
        on ? std::vector<SpokenLine>{{"Rules", SpeechKind::kEvent},
                                     {"Play a card.", SpeechKind::kEvent},
                                     {"Esc leaves.", SpeechKind::kEvent}}
           : std::vector<SpokenLine>{};
    EXPECT_EQ(takeSpoken(), want);
  }
}

}  // namespace

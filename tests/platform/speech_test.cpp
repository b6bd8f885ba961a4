// Speech in a headless session: when it is on (options, the kept choice, Ctrl+S), what is said
// and with which kind, and help read out as it opens.
#include "platform/speech.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/frame/state.h"
#include "platform/help.h"
#include "platform/identity.h"
#include "platform/input.h"
#include "platform/speech/speech_choice.h"

namespace platform::testing {
// Sits in the namespace SpokenLine is named from, so that GoogleTest finds it by argument lookup.
// A failed comparison of takeSpoken() then shows "event: Speech on" instead of raw bytes.
void PrintTo(const SpokenLine& line, std::ostream* out) {
  *out << (line.kind == SpeechKind::kFocus ? "focus: " : "event: ") << line.text;
}
}  // namespace platform::testing

namespace {

using namespace platform;
using platform::testing::SpokenLine;
using platform::testing::takeSpoken;

// Given to setApplicationId() and used again in keptFile(); the two must agree, or the tests would
// look for the kept choice in a folder the platform does not use.
constexpr const char* kId = "org.example.speechtest";

// The sources are asked in the order option, kept, flag, and the first that holds a value decides,
// whether that value is on or off. So {none, off, on} is off: the kept off hides the flag. With no
// value in any of the three, speech is off.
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

// Only whole words count, so "--speeches" and "-speech" are passed over, and the search begins
// after argv[0].
TEST(SpeechChoice, OptionsTheLastOneWinning) {
  struct Case {
    std::vector<std::string> args;
    // nullopt means that no option was given, which is not the same as false: false would win over
    // a kept "on", while nullopt leaves the kept choice to decide.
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
    // The parameter is a plain argv, hence the cast. The pointers lead into c.args, which outlives
    // the call.
    for (const std::string& arg : c.args) argv.push_back(const_cast<char*>(arg.c_str()));
    EXPECT_EQ(detail::speechOption(static_cast<int>(argv.size()), argv.data()), c.want)
        << ::testing::PrintToString(c.args);
  }
}

// The whole text must match: "on" or "off" with its newline, then at most one rate line with its
// own newline. A text cut short, such as "on" or "on\nrate 10", is therefore refused rather than
// half believed.
TEST(SpeechChoice, AKeptEntryIsOnOrOffAndAnythingElseIsNoChoice) {
  struct Case {
    // A std::string, not a character pointer, because one case holds a zero byte: it is built with
    // its length of 4, where a pointer alone would end the text at 3.
    std::string text;
    std::optional<bool> want;
  };
  const std::vector<Case> cases = {
      {"on\n", true},
      {"off\n", false},
      {"on", std::nullopt},
      {"", std::nullopt},
      {"On\n", std::nullopt},
      {"on\non\n", std::nullopt},
      {"of\n", std::nullopt},
      {std::string("on\n\0", 4), std::nullopt},
      {" on\n", std::nullopt},
      {"yes\n", std::nullopt},
      // The rate kept after it: a step of ten from -100 to 100, on a line of its own.
      {"on\nrate 20\n", true},
      {"off\nrate -100\n", false},
      {"on\nrate 100\n", true},
      {"on\nrate 25\n", std::nullopt},
      {"on\nrate 110\n", std::nullopt},
      {"on\nrate +10\n", std::nullopt},
      {"on\nrate 10", std::nullopt},
      {"on\nrate \n", std::nullopt},
      {"on\nrate 10\nrate 20\n", std::nullopt},
      {"on\nspeed 10\n", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detail::parseSpeechChoice(c.text), c.want) << ::testing::PrintToString(c.text);
    // The two parsers must agree on which texts are valid. "on\nrate 25\n" gives no rate, 25 being
    // no step of ten, and so gives no choice either, although its first line is good.
    EXPECT_EQ(detail::parseSpeechRate(c.text).has_value(), c.want.has_value())
        << ::testing::PrintToString(c.text);
  }
  // A valid entry without a rate line has the rate 0, not none. The line after shows that the rate
  // is read whether the choice is on or off.
  EXPECT_EQ(detail::parseSpeechRate("on\n"), 0);
  EXPECT_EQ(detail::parseSpeechRate("off\nrate -30\n"), -30);
}

// A session with the game's id and a state folder of its own.
class Speech : public platform_test::HeadlessTest {
 protected:
  // The environment is changed before the base's SetUp, so the session starts with the test's own
  // state folder already in place.
  void SetUp() override {
    // The process number and the test's name keep tests that run at the same time out of each
    // other's folders.
    home_ = std::filesystem::path(TEST_OUTPUT_DIR) /
            ("speech-state-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(home_);
    // Copied into a string because the setenv below may invalidate what getenv returned. A
    // variable that was not set is kept as an empty string.
    oldState_ = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
    ::setenv("XDG_STATE_HOME", home_.c_str(), 1);
    HeadlessTest::SetUp();
    setApplicationId(kId);
  }
  // Ends the session first, while its id and folder are still in place, and only then puts the
  // environment back and removes the folder.
  void TearDown() override {
    HeadlessTest::TearDown();
    setApplicationId("");
    // Unset and empty are not told apart here; the XDG base directory rules give both the same
    // meaning, so unsetting serves for either.
    if (oldState_.empty())
      ::unsetenv("XDG_STATE_HOME");
    else
      ::setenv("XDG_STATE_HOME", oldState_.c_str(), 1);
    std::filesystem::remove_all(home_);
  }

  std::filesystem::path keptFile() const { return home_ / kId / "speech"; }
  void keep(const std::string& text) {
    std::filesystem::create_directories(keptFile().parent_path());
    // The player's own folder, which no one else may write, whatever the umask.
    std::filesystem::permissions(keptFile().parent_path(), std::filesystem::perms(0700));
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before start() reads it. Binary mode keeps the bytes as given.
    std::ofstream(keptFile(), std::ios::binary) << text;
  }
  // nullopt means there is no file, which the tests tell apart from a file that is empty.
  std::optional<std::string> kept() const {
    std::ifstream file(keptFile(), std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Decides speech as a program start would, and can be called again within one test to play the
  // next run. "game" goes in first because the option search skips the first argument. The
  // pointers are gathered only after that insertion, since it may move the strings.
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

// Each start() decides anew, whatever the case before left on. An unreadable entry such as
// "garbage\n" counts as nothing kept, so speech stays off.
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
    // Clears the entry of the case before; otherwise a case with nothing kept would find the old
    // one.
    std::filesystem::remove_all(home_);
    if (c.keptText) keep(c.keptText);
    start(c.args);
    EXPECT_EQ(speechOn(), c.want);
    // An option holds for its own run only: after "--speech" over a kept "off\n" speech is on, and
    // the file still says "off\n". Where nothing was kept, no file may appear.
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
  // Turning speech off by this call adds no line of its own, unlike Ctrl+S, which says "Speech
  // off".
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
    // The toggle's own line is recorded in both directions, so "Speech off" is expected although
    // speechOn() is already false when it is checked.
    std::vector<SpokenLine> wantSaid;
    int wantS;  // S hits the game sees
    const char* wantKept;
  };
  const std::vector<Step> steps = {
      {true, true, {{"Speech on", SpeechKind::kEvent}}, 0, "on\n"},
      {false, true, {}, 1, "on\n"},
      {true, false, {{"Speech off", SpeechKind::kEvent}}, 0, "off\n"},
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
    // This query comes first because it also reads the messages the tap left; the checks below see
    // the toggle only after that. It takes the hits it returns, so each step counts its own.
    EXPECT_EQ(keyHits('S'), step.wantS);
    EXPECT_EQ(speechOn(), step.wantOn);
    EXPECT_EQ(takeSpoken(), step.wantSaid);
    EXPECT_EQ(kept(), step.wantKept);
  }
  // The kept choice is the next run's.
  start({});
  EXPECT_TRUE(speechOn());
}

// The title and the lines are said as separate event lines, and the empty line adds none: one
// title and three lines of page give three spoken lines.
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
    // Help opens and closes inside the single flipFrame() below, so the closing key has to come
    // from this hook. It is pressed at the second help frame, and the third is the one still shown
    // before the key is seen.
    session_->setFrameHook([&](int) {
      if (helpShown() && ++helpFrames == 2) session_->tapKey(kKeyF1);
    });
    flipFrame(-1);
    // The hook holds a reference to helpFrames, which ends with this pass of the loop, so it must
    // be taken off here.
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

// Reads the window system's messages the test pushed, as the game's next query would.
void readMessages() {
  // Asks for Q, which no test here presses, because a query uses up the hits of the key it asks
  // for.
  keyHits('Q');
  keyHits('Q');
}

// A running count of the stops; callers take the difference around a step instead of expecting a
// fixed value.
int hushes() {
  return detail::state().speech.hushes;
}

// Ctrl pressed and let go with nothing between stops speech; Ctrl with another key or a click,
// or with speech off, does not. The keys in each case are pressed in order, then let go.
TEST_F(Speech, CtrlAloneStopsSpeech) {
  struct Case {
    const char* name;
    bool on;
    std::function<void(platform::testing::HeadlessSession&)> keys;
    int wantHushes;
  };
  const int ctrl = detail::kVirtualControl;
  // What counts is a press between Ctrl going down and coming up. Left held since before Ctrl is
  // no such press, so that case still stops speech once, while Left tapped under Ctrl prevents it.
  const std::vector<Case> cases = {
      {"Ctrl alone", true, [&](auto& s) { s.tapKey(ctrl); }, 1},
      {"Ctrl alone twice", true, [&](auto& s) { s.tapKey(ctrl), s.tapKey(ctrl); }, 2},
      {"Ctrl with Left", true,
       [&](auto& s) { s.pressKey(ctrl), s.tapKey(kKeyLeft), s.releaseKey(ctrl); }, 0},
      {"Ctrl with a click", true,
       [&](auto& s) { s.pressKey(ctrl), s.clickMouse(10, 10), s.releaseKey(ctrl); }, 0},
      {"Left let go after Ctrl", true,
       [&](auto& s) { s.pressKey(kKeyLeft), s.tapKey(ctrl), s.releaseKey(kKeyLeft); }, 1},
      {"speech off", false, [&](auto& s) { s.tapKey(ctrl); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setSpeechOn(c.on);
    // Reads what is still waiting before the count is taken, so that nothing from earlier is
    // counted for this case.
    readMessages();
    const int before = hushes();
    c.keys(*session_);
    readMessages();
    EXPECT_EQ(hushes() - before, c.wantHushes);
    EXPECT_TRUE(takeSpoken().empty()) << "stopping says nothing";
  }
}

// Ctrl+S off stops what was being said first, then says so.
TEST_F(Speech, CtrlSOffStopsWhatIsSaidThenSaysSpeechOff) {
  setSpeechOn(true);
  say("a long line", SpeechKind::kEvent);
  // Drops the long line, so that the check below sees only what the toggle says.
  takeSpoken();
  const int before = hushes();
  session_->tapCtrlKey('S');
  readMessages();
  // One stop, not two: it comes from turning speech off, and letting go of Ctrl after S is not
  // Ctrl alone.
  EXPECT_EQ(hushes() - before, 1);
  EXPECT_EQ(takeSpoken(), (std::vector<SpokenLine>{{"Speech off", SpeechKind::kEvent}}));
  EXPECT_FALSE(speechOn());
}

// R says the last event line again, and at each press the one before it, as a focus line (it
// cuts what is being said); a new event line starts again from it. With speech off R is the
// game's.
TEST_F(Speech, RRepeatsTheEventLinesGoingBack) {
  setSpeechOn(true);
  session_->tapKey('R');
  readMessages();
  EXPECT_EQ(takeSpoken(), (std::vector<SpokenLine>{{"Nothing to repeat.", SpeechKind::kFocus}}));
  say("first", SpeechKind::kEvent);
  // A focus line between the two event lines, which the repeats must skip.
  say("card 2", SpeechKind::kFocus);
  say("second", SpeechKind::kEvent);
  takeSpoken();
  std::vector<std::string> said;
  for (int i = 0; i < 3; ++i) {
    session_->tapKey('R');
    readMessages();
    for (const SpokenLine& line : takeSpoken()) {
      EXPECT_EQ(line.kind, SpeechKind::kFocus) << line.text;
      said.push_back(line.text);
    }
  }
  // The third press has nothing older to go to and stays at "first". The repeats are focus lines
  // themselves, so they do not become lines to repeat.
  EXPECT_EQ(said, (std::vector<std::string>{"second", "first", "first"}));
  say("third", SpeechKind::kEvent);
  takeSpoken();
  session_->tapKey('R');
  readMessages();
  EXPECT_EQ(takeSpoken(), (std::vector<SpokenLine>{{"third", SpeechKind::kFocus}}));
  EXPECT_EQ(keyHits('R'), 0) << "the game never sees the platform's R";
  setSpeechOn(false);
  session_->tapKey('R');
  EXPECT_EQ(keyHits('R'), 1);
  EXPECT_TRUE(takeSpoken().empty());
}

// Page Up and Page Down make speech faster and slower in steps, say so, and keep the rate with
// the choice; the next run starts at it.
TEST_F(Speech, PageUpAndPageDownSetTheRateAndKeepIt) {
  start({"--speech"});
  ASSERT_TRUE(speechOn());
  // Reads the messages after each tap and gathers what was said, so the result follows the presses
  // in order.
  auto press = [&](int key, int times) {
    std::vector<std::string> said;
    for (int i = 0; i < times; ++i) {
      session_->tapKey(key);
      readMessages();
      for (const SpokenLine& line : takeSpoken()) said.push_back(line.text);
    }
    return said;
  };
  EXPECT_EQ(press(detail::kVirtualPageUp, 2), (std::vector<std::string>{"Faster", "Faster"}));
  EXPECT_EQ(kept(), "on\nrate 20\n");
  // From 20, twelve steps of ten reach exactly -100. The twelfth still changes the rate and says
  // "Slower"; only the press after it, at the limit, says "Slowest" and leaves the kept rate
  // alone.
  EXPECT_EQ(press(detail::kVirtualPageDown, 12).back(), "Slower");
  EXPECT_EQ(kept(), "on\nrate -100\n");
  EXPECT_EQ(press(detail::kVirtualPageDown, 1), (std::vector<std::string>{"Slowest"}));
  EXPECT_EQ(kept(), "on\nrate -100\n");
  session_->tapCtrlKey('S');  // off: the rate stays kept
  readMessages();
  EXPECT_EQ(takeSpoken(), (std::vector<SpokenLine>{{"Speech off", SpeechKind::kEvent}}));
  EXPECT_EQ(kept(), "off\nrate -100\n");
  EXPECT_TRUE(press(detail::kVirtualPageUp, 1).empty()) << "with speech off the keys do nothing";
  // Clears the rate in memory, so the -100 expected after the next start can come only from the
  // kept file. There "--speech" overrides the kept "off" but not the rate.
  detail::state().speech.rate = 0;
  start({"--speech"});
  EXPECT_TRUE(speechOn());
  EXPECT_EQ(detail::state().speech.rate, -100);
  const std::vector<std::string> up = press(detail::kVirtualPageUp, 21);
  // Twenty steps lead from -100 to 100, so index 19 is the last real change and index 20 the press
  // at the limit.
  EXPECT_EQ(up[19], "Faster");
  EXPECT_EQ(up[20], "Fastest");
}

}  // namespace

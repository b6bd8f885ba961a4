// The window as the player left it: the file it is kept in (read, written, damaged, missing,
// out of reach), the bounds a size read back must keep, and the window the next run opens.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files/window_state.h"
#include "platform/graphics.h"
#include "platform/identity.h"
#include "platform/input.h"
#include "platform/testing/session.h"
#include "tests/support/case_name.h"

namespace platform::detail {

// Failures show the placement as the file would hold it.
void PrintTo(const WindowPlacement& placement, std::ostream* out) {
  *out << '"' << formatPlacement(placement) << '"';
}

}  // namespace platform::detail

namespace {

using platform::detail::Rectangle;
using platform::detail::WindowPlacement;
namespace fs = std::filesystem;

// Leaves hasPosition, x and y at WindowPlacement's defaults, so a case built with this also
// expects a result without a position.
WindowPlacement placement(int width, int height, bool maximised = false, bool full = false) {
  WindowPlacement p;
  p.width = width;
  p.height = height;
  p.maximised = maximised;
  p.fullScreen = full;
  return p;
}

// Neither maximised nor full screen. hasPosition is what makes the coordinates count, so 0, 0 is a
// real place here and not the absence of one.
WindowPlacement placed(int width, int height, int x, int y) {
  WindowPlacement p = placement(width, height);
  p.hasPosition = true;
  p.x = x;
  p.y = y;
  return p;
}

// want is nullopt where the whole text must be refused; a case never expects the good lines of a
// bad file to be used on their own.
struct ParseCase {
  const char* name;
  const char* text;
  std::optional<WindowPlacement> want;
};

class ParseFile : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseFile, GivesThePlacementOrNothing) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(platform::detail::parsePlacement(c.text), c.want) << c.text;
}

// The size line is required and the others may be missing, which reads as no position and both
// flags off. An unknown key is skipped, but a known key with a bad value refuses the whole text:
// "maximised 1" loses the good size before it too. Words are parted by exactly one space and the
// last line needs its newline, so a file cut short, as in CutShort, is refused even though its
// size line is whole.
const ParseCase kParseCases[] = {
    {"Plain", "size 900 700\nmaximised no\nfull-screen no\n", placement(900, 700)},
    {"SizeAlone", "size 640 480\n", placement(640, 480)},
    {"Maximised", "size 900 700\nmaximised yes\nfull-screen no\n", placement(900, 700, true)},
    {"FullScreenFromMaximised", "size 900 700\nmaximised yes\nfull-screen yes\n",
     placement(900, 700, true, true)},
    {"Position", "size 900 700\nposition -20 35\nmaximised no\n", placed(900, 700, -20, 35)},
    {"LaterKeysIgnored", "size 900 700\nscreen-scale 2\nmaximised no\n", placement(900, 700)},
    {"Empty", "", std::nullopt},
    {"NoSize", "maximised yes\nfull-screen no\n", std::nullopt},
    {"CutShort", "size 900 700\nmaximised y", std::nullopt},
    {"NoLastNewline", "size 900 700", std::nullopt},
    {"ZeroWidth", "size 0 700\n", std::nullopt},
    {"NegativeHeight", "size 900 -7\n", std::nullopt},
    {"NotNumber", "size 9x0 700\n", std::nullopt},
    {"Overflow", "size 99999999999 700\n", std::nullopt},
    {"MissingHeight", "size 900\n", std::nullopt},
    {"ExtraWord", "size 900 700 1\n", std::nullopt},
    {"DoubleSpace", "size  900 700\n", std::nullopt},
    {"WindowsLineEnds", "size 900 700\r\n", std::nullopt},
    {"BadYesNo", "size 900 700\nmaximised 1\n", std::nullopt},
    {"OnePositionNumber", "size 900 700\nposition 4\n", std::nullopt},
    {"BlankLine", "size 900 700\n\n", std::nullopt},
    {"Binary", "\x89PNG\r\n\x1a\n", std::nullopt},
    {"UpperCaseKey", "SIZE 900 700\n", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Texts, ParseFile, ::testing::ValuesIn(kParseCases), support::caseName);

TEST(WindowFileText, WhatIsWrittenReadsBack) {
  // The last placement stands at 0, 0: it must read back as a position and not as none.
  for (const WindowPlacement& p :
       {placement(800, 600), placement(1000, 700, true), placement(1024, 768, true, true),
        placed(812, 610, -30, 44), placed(500, 400, 0, 0)}) {
    const std::string text = platform::detail::formatPlacement(p);
    EXPECT_EQ(platform::detail::parsePlacement(text), p) << text;
  }
  // The exact text is fixed as well, because the round trip alone would still pass if writer and
  // reader changed their format together, and files kept by earlier runs would then no longer
  // read.
  EXPECT_EQ(platform::detail::formatPlacement(placed(1000, 700, 10, 20)),
            "size 1000 700\nposition 10 20\nmaximised no\nfull-screen no\n");
}

// A position that must be given up shows as a want made with placement() where read was made with
// placed(); the size stays the same.
struct BoundCase {
  const char* name;
  WindowPlacement read;
  WindowPlacement want;
};

class BoundSize : public ::testing::TestWithParam<BoundCase> {};

// A game of 800 x 600 on a desktop of 1920 x 1050 (its panel below) and one of 1280 x 1024 to
// its right.
TEST_P(BoundSize, KeepsTheWindowUsable) {
  // Each rectangle is x, y, width, height. The second starts at x 1920, where the first ends, and
  // reaches to x 3200.
  const std::vector<Rectangle> desktops = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
  const BoundCase& c = GetParam();
  EXPECT_EQ(platform::detail::boundPlacement(c.read, 800, 600, desktops), c.want);
}

// The lower bound is a quarter of the game's size: 800 x 600 gives 200 x 150. A size too large is
// cut to 1920 x 1050 and its flags stay. A position is dropped when too little of the window would
// show: x -880 with width 900 leaves 20 columns, y 1040 leaves 10 rows above 1050, and x 3190
// leaves 10 columns before 3200, while x -600 leaves 300 and is kept. A top edge above the desktop
// is dropped even at -5, with nearly all of the window in view.
const BoundCase kBoundCases[] = {
    {"Fits", placement(1000, 700, true), placement(1000, 700, true)},
    {"TooSmall", placement(20, 10), placement(200, 150)},
    {"LargerThanTheDesktop", placement(30000, 20000, false, true),
     placement(1920, 1050, false, true)},
    {"PlaceOnTheMainDesktop", placed(900, 700, 100, 80), placed(900, 700, 100, 80)},
    {"PlaceOnTheOtherDesktop", placed(900, 700, 2000, 300), placed(900, 700, 2000, 300)},
    {"PlacePartlyLeftOfTheDesktop", placed(900, 700, -600, 80), placed(900, 700, -600, 80)},
    {"PlaceFarLeft", placed(900, 700, -880, 80), placement(900, 700)},
    {"PlaceBelowEveryDesktop", placed(900, 700, 100, 1040), placement(900, 700)},
    {"PlaceAboveTheDesktop", placed(900, 700, 100, -5), placement(900, 700)},
    {"PlaceRightOfEveryDesktop", placed(900, 700, 3190, 100), placement(900, 700)},
};

INSTANTIATE_TEST_SUITE_P(Sizes, BoundSize, ::testing::ValuesIn(kBoundCases), support::caseName);

// Sets an environment variable for one test, or clears it (nullptr); the old value comes back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string before the change, since setenv and unsetenv may invalidate the pointer
    // getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    // An empty old_ means the variable was not set, which differs from set to an empty string, so
    // it is removed again and not set to "".
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // A copy would put the old value back a second time, at the end of its own life, over whatever
  // had been set since.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is held, so the name must outlive this object; the tests here pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

// An empty want means there is no path, and so nowhere to keep the window.
struct PathCase {
  const char* name;
  const char* stateHome;  // nullptr: not set
  const char* home;
  const char* id;
  const char* want;
};

class StatePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(StatePath, FollowsTheStateFolderOfThePlayer) {
  const PathCase& c = GetParam();
  // Both variables are set or cleared in every case, so the environment the tests are run from
  // cannot change the result.
  ScopedEnv state("XDG_STATE_HOME", c.stateHome);
  ScopedEnv home("HOME", c.home);
  EXPECT_EQ(platform::detail::placementPath(c.id), c.want);
}

// An empty or relative XDG_STATE_HOME counts as not set and the path falls back to .local/state
// under HOME; with neither there is no path. The id becomes a single folder name, so an empty one,
// one with a slash and one starting with a dot all give no path.
const PathCase kPathCases[] = {
    {"StateHome", "/s", "/home/p", "org.example.game", "/s/org.example.game/window"},
    {"DefaultUnderHome", nullptr, "/home/p", "org.example.game",
     "/home/p/.local/state/org.example.game/window"},
    {"EmptyStateHome", "", "/home/p", "org.example.game",
     "/home/p/.local/state/org.example.game/window"},
    {"RelativeStateHomeIgnored", "state", "/home/p", "org.example.game",
     "/home/p/.local/state/org.example.game/window"},
    {"NoHome", nullptr, nullptr, "org.example.game", ""},
    {"NoId", "/s", "/home/p", "", ""},
    {"IdLeavingTheFolder", "/s", "/home/p", "../game", ""},
    {"IdWithSlash", "/s", "/home/p", "org/game", ""},
    {"HiddenId", "/s", "/home/p", ".game", ""},
};

INSTANTIATE_TEST_SUITE_P(Places, StatePath, ::testing::ValuesIn(kPathCases), support::caseName);

// A headless session with a state folder of its own and a game of 160 x 120 that has an id.
class KeptWindow : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160, kHeight = 120;
  static constexpr const char* kId = "org.example.kept";
  static constexpr int kF11 = 122;  // its virtual-key code

  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture running at the same time do
    // not share a file.
    home_ = fs::path(TEST_OUTPUT_DIR) / "kept_window" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The folder is not deleted after a test, so what an earlier run left must go first, or a
    // first start would find a kept window.
    fs::remove_all(home_);
    fs::create_directories(home_);
    // Set before the session starts and held until after it ends, so no window of these tests
    // reads or writes the real state folder of whoever runs them.
    stateHome_.emplace("XDG_STATE_HOME", home_.c_str());
    session_.emplace();
    platform::setApplicationId(kId);
  }
  // Ends the session while stateHome_ is still in force, so a window still open closes into the
  // test's folder. After close() there is no session left and this does nothing.
  void TearDown() override { session_.reset(); }

  // The same path that placementPath gives for kId with XDG_STATE_HOME at home_.
  fs::path file() const { return home_ / kId / "window"; }
  void writeFile(const std::string& text) const {
    fs::create_directories(file().parent_path());
    // The player's own folder, which no one else may write, whatever the umask.
    fs::permissions(file().parent_path(), fs::perms(0700));
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the caller goes on. Earlier contents are replaced.
    std::ofstream(file(), std::ios::binary) << text;
  }
  std::string readFile() const {
    // A missing file reads as an empty string, which parsePlacement refuses, so kept() then gives
    // nullopt.
    std::ifstream in(file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The size and state in the file, where the window was aside.
  std::optional<WindowPlacement> kept() const {
    std::optional<WindowPlacement> read = platform::detail::parsePlacement(readFile());
    if (read) {
      // Brought back to what placement() builds, so the comparison turns on the size and the two
      // flags alone.
      read->hasPosition = false;
      read->x = read->y = 0;
    }
    return read;
  }
  // Opens the window, says what size it opened at, and what the program said meanwhile.
  std::pair<int, int> open(std::string* said = nullptr) {
    ::testing::internal::CaptureStderr();
    platform::openGraphicsWindow(kWidth, kHeight, 0, 60, 0);
    // Taken before anything else can fail or return, as GoogleTest allows only one capture of
    // stderr at a time.
    const std::string text = ::testing::internal::GetCapturedStderr();
    if (said) *said = text;
    const platform::testing::WindowShape shape = platform::testing::windowShape();
    return {shape.width, shape.height};
  }
  // F11, as the player presses it.
  void pressF11() {
    // The tap is followed by a pump so that the key has been handled before the caller looks at
    // the window.
    session_->tapKey(kF11);
    platform::pumpMessages();
  }
  // Ends the session: the window closes, as it does when the program ends.
  void close() { session_.reset(); }

  fs::path home_;
  // Declared before session_ and so destroyed after it: the variable outlasts the session.
  std::optional<ScopedEnv> stateHome_;
  std::optional<platform::testing::HeadlessSession> session_;
};

TEST_F(KeptWindow, FirstStartOpensAtTheGamesOwnSize) {
  std::string said;
  EXPECT_EQ(open(&said), std::make_pair(kWidth, kHeight));
  EXPECT_EQ(said, "");
}

TEST_F(KeptWindow, OpensAtTheKeptSize) {
  writeFile("size 300 200\nmaximised no\nfull-screen no\n");
  EXPECT_EQ(open(), std::make_pair(300, 200));
}

TEST_F(KeptWindow, KeptSizeIsBounded) {
  // Each dimension is bounded by itself: width 5 is raised to 160 / 4 = 40, and height 900000 is
  // cut to the desktop's height.
  writeFile("size 5 900000\nmaximised no\nfull-screen no\n");
  const int desktopHeight = platform::testing::desktopRoom().height;
  // Otherwise the height expected below could not be told from the game's own.
  ASSERT_GT(desktopHeight, kHeight);
  EXPECT_EQ(open(), std::make_pair(kWidth / 4, desktopHeight));
}

// Whatever the file holds, a file that is not the program's own opens the game's own size, and
// nothing is said of it.
TEST_F(KeptWindow, UnusableFileOpensAtTheGamesOwnSizeQuietly) {
  // The third text has a usable size and lacks only its final newline, so a file cut off at the
  // very end is refused too.
  const char* const texts[] = {"",
                               "size 300",
                               "size 300 200",
                               "\x89PNG\r\n\x1a\n\0\0\0",
                               "maximised yes\n",
                               "size -300 200\n"};
  for (const char* text : texts) {
    writeFile(text);
    std::string said;
    EXPECT_EQ(open(&said), std::make_pair(kWidth, kHeight)) << text;
    EXPECT_EQ(said, "") << text;
  }
  // A file far too large, and a folder where the file should be.
  writeFile(std::string(100000, 'x'));
  EXPECT_EQ(open(), std::make_pair(kWidth, kHeight));
  // create_directories cannot make a folder where a file has the name, so the file goes first.
  fs::remove(file());
  fs::create_directories(file());
  EXPECT_EQ(open(), std::make_pair(kWidth, kHeight));
}

TEST_F(KeptWindow, ClosingKeepsTheSizeTheWindowWasGiven) {
  open();
  platform::testing::resizeWindow(320, 250);
  close();
  EXPECT_EQ(kept(), placement(320, 250)) << readFile();
  // The next run opens so.
  session_.emplace();
  // The new session is given the id again, as a new run of the program would do; stateHome_ is
  // still set, so it finds the file the first one wrote.
  platform::setApplicationId(kId);
  EXPECT_EQ(open(), std::make_pair(320, 250));
}

TEST_F(KeptWindow, FullScreenIsKeptWithTheSizeBeforeIt) {
  writeFile("size 300 200\nmaximised no\nfull-screen no\n");
  open();
  pressF11();
  EXPECT_TRUE(platform::testing::windowShape().fullScreen);
  close();
  // The size kept is the 300 x 200 from before F11 and not that of the full screen, so the window
  // has a size to return to in a later run.
  EXPECT_EQ(kept(), placement(300, 200, false, true)) << readFile();
}

TEST_F(KeptWindow, KeptStateOpensMaximisedOrFullScreen) {
  struct Case {
    const char* text;
    bool maximised, fullScreen;
  };
  // Full screen wins over maximised: with both set in the file, the opening asks for full screen
  // only. The size is 300 x 200 in every case.
  const Case cases[] = {
      {"size 300 200\nmaximised no\nfull-screen no\n", false, false},
      {"size 300 200\nmaximised yes\nfull-screen no\n", true, false},
      {"size 300 200\nmaximised yes\nfull-screen yes\n", false, true},
      {"size 300 200\nmaximised no\nfull-screen yes\n", false, true},
  };
  for (const Case& c : cases) {
    writeFile(c.text);
    // Asks how the window would open without opening one, so the cases need no session of their
    // own.
    const platform::detail::WindowOpening opening =
        platform::detail::windowOpening(kWidth, kHeight, false);
    EXPECT_EQ(opening.maximised, c.maximised) << c.text;
    EXPECT_EQ(opening.fullScreen, c.fullScreen) << c.text;
    EXPECT_EQ(opening.width, 300) << c.text;
    EXPECT_EQ(opening.height, 200) << c.text;
  }
  // Opened full screen; closed, the state before it is kept again.
  writeFile("size 300 200\nmaximised yes\nfull-screen yes\n");
  open();
  EXPECT_TRUE(platform::testing::windowShape().fullScreen);
  close();
  // The opening did not ask for a maximised window, yet the flag must come through to the file, or
  // leaving full screen in a later run would forget it.
  EXPECT_EQ(kept(), placement(300, 200, true, true)) << readFile();
}

// Where the file cannot be written the program closes as ever, says nothing, and the next run
// opens at the game's own size.
TEST_F(KeptWindow, UnwritableStateFolderIsQuiet) {
  // A plain file in the place of a folder stops anything being created beneath it, even for root,
  // whom permission bits would not stop.
  std::ofstream(home_ / "not-a-folder") << "x";
  const fs::path blocked = home_ / "not-a-folder";
  for (const fs::path& stateHome : {blocked, blocked / "deeper"}) {
    // Overrides the fixture's variable for this pass and puts it back at the end of it.
    ScopedEnv state("XDG_STATE_HOME", stateHome.c_str());
    // emplace destroys the session before it, closing any window still open, and only then starts
    // the new one, so two sessions never run together.
    session_.emplace();
    platform::setApplicationId(kId);
    open();
    platform::testing::resizeWindow(320, 250);
    ::testing::internal::CaptureStderr();
    close();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    session_.emplace();
    platform::setApplicationId(kId);
    // 320 x 250 here would mean the size had been kept somewhere after all.
    EXPECT_EQ(open(), std::make_pair(kWidth, kHeight));
  }
}

// What stands in the file's place and cannot be written is left as it is, and the program says
// why in one line as it closes.
TEST_F(KeptWindow, RefusedFileIsLeftAloneAndSaidSo) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  // Link targets are relative to the link's own folder, so "window" made at file() points to
  // itself. The messages about links and the folder are the C library's texts for the system's
  // errors.
  const Case cases[] = {
      {"link to itself", [](const fs::path& f) { fs::create_symlink("window", f); },
       "Too many levels of symbolic links"},
      {"loop of two links",
       [](const fs::path& f) {
         fs::create_symlink("loop", f);
         // Closes the loop: window leads to loop and loop leads back to window.
         fs::create_symlink("window", f.parent_path() / "loop");
       },
       "Too many levels of symbolic links"},
      {"pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
       "not a regular file"},
      {"folder", [](const fs::path& f) { fs::create_directory(f); }, "Is a directory"},
  };
  for (const Case& c : cases) {
    fs::remove_all(file().parent_path());
    // Used for the folder and its permissions only; the file is removed at once, since the make
    // functions need the name to be free.
    writeFile("");
    fs::remove(file());
    c.make(file());
    session_.emplace();
    platform::setApplicationId(kId);
    open();
    platform::testing::resizeWindow(320, 250);
    ::testing::internal::CaptureStderr();
    close();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "the window's place was not kept in " + file().string() + ": " + c.reason + "\n")
        << c.name;
    // Only the obstacle, and the second link of the loop, may remain. Anything else, such as a
    // temporary file from the failed write, fails the test.
    fs::directory_iterator left(file().parent_path());
    for (const fs::directory_entry& entry : left)
      EXPECT_TRUE(entry.path() == file() || entry.path().filename() == "loop")
          << c.name << ": " << entry.path() << " left behind";
  }
}

TEST_F(KeptWindow, WithoutAnIdNothingIsKept) {
  // Takes back the id SetUp gave. An empty id has no path, so not even a folder may appear under
  // home_.
  platform::setApplicationId("");
  open();
  platform::testing::resizeWindow(320, 250);
  close();
  EXPECT_TRUE(fs::is_empty(home_));
}

}  // namespace

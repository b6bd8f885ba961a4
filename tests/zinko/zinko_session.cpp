/*
 * Drives the Zinko program frame by frame and tells from its pixels and globals what it is doing.
 * A test first queues steps in a Script; runWith then hooks the script to the session, and each
 * frame runs steps from the front until one asks for another frame. Clicks and keys go through the
 * session, and the cards to click are worked out from the current deal. Each test runs in a
 * temporary directory of its own, with zinko::reset called before and after.
 */
#include "tests/zinko/zinko_session.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/process.h"
#include "zinko/game.h"
#include "zinko/globals.h"
#include "zinko/rules.h"

namespace zinko_test {

namespace {

bool near(int value, int wanted) {
  return value >= wanted - 4 && value <= wanted + 4;
}

}  // namespace

bool isBand(Frame::Pixel p) {
  return near(p.r, 144) && near(p.g, 152) && near(p.b, 255);
}
bool isBlack(Frame::Pixel p) {
  return p.r <= 4 && p.g <= 4 && p.b <= 4;
}

bool faceAround(const Frame& frame, Point centre, int half) {
  int paper = 0;
  for (int y = centre.y - half; y <= centre.y + half; ++y) {
    for (int x = centre.x - half; x <= centre.x + half; ++x) {
      const Frame::Pixel p = frame.at(x, y);
      // The darkest channel must pass 200, so a strong colour such as the band's, whose red is
      // about 144, does not count as paper.
      if (std::min({p.r, p.g, p.b}) > 200) ++paper;
    }
  }
  // Asks for more than a quarter of the square without dividing: with half at 50 there are 10201
  // pixels, so 2551 light ones are enough.
  return paper * 4 > (2 * half + 1) * (2 * half + 1);
}

// Two pixels tell the three screens apart; any other pair, such as two black ones, gives kUnknown,
// so a wait simply goes on.
Screen screenOf(const Frame& frame) {
  const Frame::Pixel top = frame.at(780, 150);    // a band in both modes, a click zone on the menu
  const Frame::Pixel right = frame.at(900, 300);  // a band on the menu and in Zinko-Memory
  if (isBlack(top) && isBand(right)) return Screen::kMenu;
  if (isBand(top) && isBand(right)) return Screen::kMemory;
  if (isBand(top) && isBlack(right)) return Screen::kSpeed;
  return Screen::kUnknown;
}

std::string screenName(Screen screen) {
  switch (screen) {
    case Screen::kMenu:
      return "menu";
    case Screen::kMemory:
      return "Zinko-Memory";
    case Screen::kSpeed:
      return "Zinko-Speed";
    case Screen::kUnknown:
      break;
  }
  return "unknown";
}

int completerOf(int a, int b) {
  for (int c = 0; c < zinko::kDeckSize; ++c) {
    if (zinko::isMatch(a, b, c)) return c;
  }
  return -1;
}

int completingPosition() {
  for (int i = 0; i < zinko::kOfferSize; ++i) {
    if (zinko::isMatch(zinko::topA, zinko::topB, zinko::offer[i])) return i;
  }
  return -1;
}

// Gives the first offer that does not match. As long as only one offer completes the pair, that is
// 0, or 1 when the right card is at 0.
int wrongPosition() {
  for (int i = 0; i < zinko::kOfferSize; ++i) {
    if (!zinko::isMatch(zinko::topA, zinko::topB, zinko::offer[i])) return i;
  }
  return -1;
}

Point cellOfCard(int card) {
  for (int column = 0; column < zinko::kGridSide; ++column) {
    for (int row = 0; row < zinko::kGridSide; ++row) {
      // The grid holds card numbers raised by one, so card 0 is looked up as 1.
      if (zinko::grid[column][row] == card + 1) return cellCentre(column, row);
    }
  }
  ADD_FAILURE() << "card " << card << " is not on the grid";
  return {0, 0};
}

Script& Script::then(Step step, std::string what) {
  steps_.push_back({std::move(step), std::move(what)});
  return *this;
}

Script& Script::waitFor(std::function<bool()> condition, std::string what) {
  return then([condition = std::move(condition)] { return condition() ? kNext : kAgain; },
              "waiting for " + what);
}

Script& Script::waitForScreen(Screen screen) {
  return then([this, screen] { return screenOf(session_.grabFrame()) == screen ? kNext : kAgain; },
              "waiting for the screen " + screenName(screen));
}

Script& Script::frames(int count) {
  // The counter is shared so that it survives copies of the closure. From 3 it asks for another
  // frame three times; the fourth call lets the next step run in that same frame.
  auto left = std::make_shared<int>(count);
  return then([left] { return (*left)-- > 0 ? kAgain : kNext; }, "letting frames pass");
}

Script& Script::check(std::function<void()> body) {
  return then([body = std::move(body)] {
    body();
    return kNext;
  });
}

Script& Script::click(Point at) {
  return clickWith([at] { return at; });
}

// The position is asked for when the step runs, so it can depend on cards dealt by then. Ending
// the frame gives the program a chance to take the click before the next step looks.
Script& Script::clickWith(std::function<Point()> where) {
  return then([this, where = std::move(where)] {
    const Point at = where();
    session_.clickMouse(at.x, at.y);
    return kNextFrame;
  });
}

Script& Script::escape() {
  return then([this] {
    session_.tapKey(platform::kKeyEscape);
    return kNextFrame;
  });
}

Script& Script::key(int code) {
  return then([this, code] {
    session_.tapKey(code);
    return kNextFrame;
  });
}

Script& Script::stop() {
  // The return type is spelt out because the body returns nothing: the session's stop leaves by
  // throwing, so steps queued after this one never run.
  return then([this]() -> Result { session_.stop(); });
}

Script& Script::markClock() {
  return check([this] { mark_ = session_.clockNow(); });
}

int Script::sinceMark() const {
  return platform::millisecondsBetween(mark_, session_.clockNow());
}

Script& Script::speedGameFromMenu(std::vector<int> scores) {
  return click(kSpeedZone)
      .waitForScreen(Screen::kSpeed)
      .playSpeed(std::move(scores))
      .waitForScreen(Screen::kMenu);
}

Script& Script::playSpeed(std::vector<int> scores) {
  return then(
      [this, scores = std::move(scores)] {
        if (zinko::roundNo >= static_cast<int>(scores.size())) return kNext;
        if (zinko::chosen == 1) {
          session_.clickMouse(5, 390);  // anywhere ends the round
          return kAgain;
        }
        // With 70 wanted, the clock jumps once a frame while the points fall from 100, and the
        // right card is clicked at 70. If the points are already lower, it is clicked at once.
        const int wanted = scores[zinko::roundNo];
        if (wanted == kWrongClick) {
          const Point at = offerCentre(wrongPosition());
          session_.clickMouse(at.x, at.y);
        } else if (zinko::roundPoints <= wanted) {
          const Point at = offerCentre(completingPosition());
          session_.clickMouse(at.x, at.y);
        } else {
          session_.advanceClock(101);  // one point falls in each frame
        }
        return kAgain;
      },
      "playing Zinko-Speed");
}

void Script::onFrame(int) {
  while (!steps_.empty()) {
    // Taken off first: a step may leave the run by throwing (stop).
    Named current = std::move(steps_.front());
    steps_.pop_front();
    const Result result = current.step();
    if (result == kAgain) {
      // Back to the front, so that later steps cannot overtake one that is still waiting.
      steps_.push_front(std::move(current));
      return;
    }
    if (result == kNextFrame) return;
  }
}

void ZinkoSessionTest::SetUp() {
  zinko::reset();
  previousDir_ = std::filesystem::current_path();
  std::string name = (std::filesystem::temp_directory_path() / "zinko-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs a buffer it may change, and dir_ is
  // set only afterwards.
  ASSERT_NE(mkdtemp(name.data()), nullptr);
  dir_ = name;
  for (const char* picture : {"c.png", "d.png", "sounds"}) {
    std::filesystem::create_symlink(std::filesystem::path(ZINKO_PICTURES_DIR) / picture,
                                    dir_ / picture);
  }
  std::filesystem::current_path(dir_);
}

void ZinkoSessionTest::TearDown() {
  // The pictures go while the renderer that holds their textures is still there.
  zinko::reset();
  // Leaves the directory before it is deleted; remove_all takes away the links to the pictures,
  // not the pictures themselves.
  std::filesystem::current_path(previousDir_);
  std::filesystem::remove_all(dir_);
}

int ZinkoSessionTest::runWith(const std::function<void()>& entry, Script& script, int frameLimit) {
  session.setFrameHook([&script, frameLimit, this](int frame) {
    // The frame numbered frameLimit still runs; the one after it fails the test, so a step that
    // waits for ever cannot hang it.
    if (frame > frameLimit) {
      ADD_FAILURE() << "still " << script.current() << " after " << frameLimit << " frames";
      session.stop();
    }
    if (everyFrame) everyFrame(frame);
    script.onFrame(frame);
  });
  const int status = session.run(entry);
  session.setFrameHook(nullptr);
  EXPECT_TRUE(script.finished()) << "the run ended (status " << status << ") after frame "
                                 << session.framesShown() << " while " << script.current()
                                 << " had not run";
  return status;
}

int ZinkoSessionTest::runProgram(Script& script, int frameLimit) {
  return runWith(zinko::Main, script, frameLimit);
}

int ZinkoSessionTest::runAfterStartUp(const std::function<void()>& body, Script& script,
                                      int frameLimit) {
  return runWith(
      [&body] {
        zinko::startUp();
        body();
        platform::endProgram();
      },
      script, frameLimit);
}

void ZinkoSessionTest::writeRecordFile(const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(recordPath(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::vector<std::uint8_t>> ZinkoSessionTest::readRecordFile() const {
  // No file gives nullopt, an empty file an empty vector.
  if (!std::filesystem::is_regular_file(recordPath())) return std::nullopt;
  std::ifstream in(recordPath(), std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void ZinkoSessionTest::saveScreenshot(const std::string& name) {
  const std::filesystem::path folder(SCREENSHOT_DIR);
  std::filesystem::create_directories(folder);
  // The window, where it is read back: help's page is drawn there, over the frame.
  const Frame& shown = session.grabWindow().width > 0 ? session.grabWindow() : session.grabFrame();
  EXPECT_TRUE(shown.savePng((folder / name).string())) << name;
}

}  // namespace zinko_test

#pragma once
// A headless session for the game's frame code: a scratch directory beside the card pictures
// (the record file lands there), a scripted frame hook, and probes for the screens.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/session.h"
#include "zinko/layout.h"

namespace zinko_test {

using platform::testing::Frame;
using platform::testing::HeadlessSession;

// Where things are on the screens: the game's own layout.
using zinko::cellCentre;
using zinko::kWindowHeight;
using zinko::kWindowWidth;
using zinko::offerCentre;
using zinko::Point;
// Where a test clicks to open each mode from the menu: inside its zone.
constexpr Point kMemoryZone{400, 190};
constexpr Point kSpeedZone{400, 560};
static_assert(zinko::kMemoryZoneTop < kMemoryZone.y && kMemoryZone.y < zinko::kMemoryZoneBottom);
static_assert(zinko::kSpeedZoneTop < kSpeedZone.y && kSpeedZone.y < zinko::kSpeedZoneBottom);

// Colour probes with a tolerance of a few levels per channel.
bool isBand(Frame::Pixel p);
bool isBlack(Frame::Pixel p);
// Whether a card face shows around a point: its light paper covers much of the box.
bool faceAround(const Frame& frame, Point centre, int half);

// Which screen a frame shows, told by two probes that only the bands reach.
enum class Screen { kMenu, kMemory, kSpeed, kUnknown };
Screen screenOf(const Frame& frame);
std::string screenName(Screen screen);

// Game-state lookups.
int completerOf(int a, int b);
int completingPosition();  // bottom card that completes the top pair in Zinko-Speed
int wrongPosition();       // the first bottom card that does not
Point cellOfCard(int card);

// Steps for the frame hook. At each shown frame the steps run in order until one has to wait
// for a later frame; an input step always waits one frame, since the game sees the input at
// its next poll.
class Script {
 public:
  enum Result { kNext, kNextFrame, kAgain };
  using Step = std::function<Result()>;

  explicit Script(HeadlessSession& session) : session_(session) {}

  // `what` names the step in a failure about the frame limit.
  Script& then(Step step, std::string what = "a step");
  Script& waitFor(std::function<bool()> condition, std::string what);
  Script& waitForScreen(Screen screen);
  Script& frames(int count);
  Script& check(std::function<void()> body);
  Script& click(Point at);
  Script& clickWith(std::function<Point()> where);
  Script& escape();
  // Taps a key (a virtual-key code), as escape() taps Escape.
  Script& key(int code);
  Script& stop();
  // Notes the clock now; sinceMark gives the milliseconds since.
  Script& markClock();
  int sinceMark() const;

  // Plays the running Zinko-Speed game: scores[r] is the wanted score of round r, or
  // kWrongClick; returns once all given rounds are over.
  static constexpr int kWrongClick = -1;
  Script& playSpeed(std::vector<int> scores);
  // From the menu: opens Zinko-Speed, plays it as playSpeed does and waits for the menu again.
  Script& speedGameFromMenu(std::vector<int> scores);

  void onFrame(int frame);
  bool finished() const { return steps_.empty(); }
  std::string current() const { return steps_.empty() ? "nothing" : steps_.front().what; }
  HeadlessSession& session() { return session_; }

 private:
  struct Named {
    Step step;
    std::string what;
  };
  HeadlessSession& session_;
  std::deque<Named> steps_;
  int mark_ = 0;
};

class ZinkoSessionTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The whole program; returns its exit status (-1000 when the script stopped it).
  int runProgram(Script& script, int frameLimit = 4000);
  // Start-up, then the body, then the end of the program.
  int runAfterStartUp(const std::function<void()>& body, Script& script, int frameLimit = 4000);

  void writeRecordFile(const std::vector<std::uint8_t>& bytes);
  std::optional<std::vector<std::uint8_t>> readRecordFile() const;
  std::filesystem::path recordPath() const { return dir_ / "pnt"; }

  // Saves the last shown frame into the build's screenshot folder.
  void saveScreenshot(const std::string& name);

  HeadlessSession session;
  // Called at every shown frame before the script's steps, when set.
  std::function<void(int)> everyFrame;

 private:
  int runWith(const std::function<void()>& entry, Script& script, int frameLimit);
  std::filesystem::path dir_;
  std::filesystem::path previousDir_;
};

// A Zinko-Speed game with the total 350: rounds of 100, 100, 100, 50 and six wrong clicks.
inline const std::vector<int> kGameOf350 = {100,
                                            100,
                                            100,
                                            50,
                                            Script::kWrongClick,
                                            Script::kWrongClick,
                                            Script::kWrongClick,
                                            Script::kWrongClick,
                                            Script::kWrongClick,
                                            Script::kWrongClick};

}  // namespace zinko_test

/*
 * Drives the real program from a script: callbacks queued by frame number in script_ are taken out
 * and run by the session's frame hook, which SetUp installs, while RunTo or RunToEnd runs
 * velmir::Main. A test queues its clicks, keys and checks first, because the run call returns only
 * once the program has stopped, and it then fails the test for whatever is still queued.
 * SampleText stands apart from the script: it maps points of a shown frame back through each
 * text's turn and scale into glyph bitmaps, to sort pixels into lit and unlit.
 */
#include "tests/velmir/headless.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "platform/font.h"
#include "velmir/game.h"
#include "velmir/globals.h"

namespace velmir::test {

// Places lie 90 pixels apart from x = 85 for place 1 to x = 715 for place 8.
Point HandPlace(int j, int n) {
  return {90 * n - 5, j == 1 ? 500 : 100};
}

void HeadlessTest::SetUp() {
  // The program finds its pictures under m/ beside it.
  ASSERT_EQ(::chdir(VELMIR_DIR), 0) << VELMIR_DIR;
  reset();
  session.setFrameHook([this](int frame) {
    auto it = script_.find(frame);
    if (it == script_.end()) return;
    // Actions may add actions for later frames, so take these out first.
    std::vector<std::function<void()>> actions = std::move(it->second);
    // With the entry gone, an action that schedules something for this same frame makes a new
    // entry that the hook has already passed, and ExpectEverythingRan reports it.
    script_.erase(it);
    for (auto& action : actions) action();
  });
}

// Objects and images go while the session's renderer still exists.
void HeadlessTest::TearDown() {
  reset();
}

void HeadlessTest::At(int frame, std::function<void()> fn) {
  script_[frame].push_back(std::move(fn));
}

void HeadlessTest::ClickAt(int frame, Point p) {
  At(frame, [this, p] { session.clickMouse(p.x, p.y); });
}

// Keys(2, {a, b}) taps after frames 2 and 4 and returns 6, so the result can start the next
// series; an empty list returns `from` unchanged.
int HeadlessTest::Keys(int from, const std::vector<int>& keys) {
  int frame = from;
  for (int key : keys) {
    At(frame, [this, key] { session.tapKey(key); });
    frame += 2;
  }
  return frame;
}

int HeadlessTest::RunTo(int last) {
  // The stop joins the actions already queued for this frame, and the hook runs the whole list, so
  // checks on the last frame still run.
  At(last, [this] { session.stop(); });
  const int status = session.run(velmir::Main);
  EXPECT_EQ(status, kStopped) << "the program ended (status " << status << ") after frame "
                              << session.framesShown() << ", before frame " << last;
  ExpectEverythingRan();
  return status;
}

int HeadlessTest::RunToEnd(int limit) {
  bool ranOut = false;
  At(limit, [this, &ranOut] {
    ranOut = true;
    session.stop();
  });
  const int status = session.run(velmir::Main);
  EXPECT_FALSE(ranOut) << "the program was still running after frame " << limit;
  // When the program ends in time the guard above is still queued; it is taken out so that it does
  // not count as an action that never ran.
  script_.erase(limit);
  ExpectEverythingRan();
  return status;
}

void HeadlessTest::ExpectEverythingRan() {
  for (const auto& [frame, actions] : script_) {
    ADD_FAILURE() << actions.size() << " action(s) scheduled after frame " << frame
                  << " never ran: the run ended after frame " << session.framesShown();
  }
  script_.clear();
}

void HeadlessTest::SaveShot(const std::string& name) const {
  std::filesystem::create_directories(SCREENSHOT_DIR);
  const std::string path = std::string(SCREENSHOT_DIR) + "/velmir-" + name + ".png";
  // The window, where it is read back: help's page is drawn there, over the frame.
  const Frame& shown = session.grabWindow().width > 0 ? session.grabWindow() : session.grabFrame();
  EXPECT_TRUE(shown.savePng(path)) << path;
}

namespace {

// Solves the turn and scale for (u, v), the point in unscaled glyph pixels from the text's
// top-left corner. The determinant equals sx * sy, so neither scale may be zero.
bool LitAt(const DrawnText& t, double px, double py) {
  const double r = t.rot * std::numbers::pi / 180;
  const double ix = std::cos(r) * t.sx, iy = -std::sin(r) * t.sy;
  const double jx = std::sin(r) * t.sx, jy = std::cos(r) * t.sy;
  const double dx = px - t.x, dy = py - t.y, det = ix * jy - iy * jx;
  const double u = (jy * dx - iy * dy) / det, v = (-jx * dx + ix * dy) / det;
  // Negative values must go before the casts below, which cut towards zero and would put -0.5 in
  // the first cell.
  if (u < 0 || v < 0 || v >= platform::kGlyphHeight) return false;
  const int index = static_cast<int>(u) / platform::kGlyphWidth;
  if (index >= static_cast<int>(t.text.size())) return false;
  // The top bit is the leftmost pixel: with glyphs 8 wide, u = 19.3 is column 3 of character 2,
  // tested with 0x10.
  const int gx = static_cast<int>(u) % platform::kGlyphWidth;
  const auto& rows = platform::glyphRows(static_cast<unsigned char>(t.text[index]));
  return (rows[static_cast<int>(v)] & (0x80 >> gx)) != 0;
}

}  // namespace

TextPixels SampleText(const Frame& frame, const std::vector<DrawnText>& texts) {
  // A pixel counts only when its centre and four points around it agree, which leaves out the
  // edges of strokes where rounding may go either way.
  constexpr double kReach = 0.35;
  // The box starts inside out so that the first corner sets it; with no texts it stays so and both
  // lists come back empty.
  double left = frame.width, top = frame.height, right = 0, bottom = 0;
  for (const DrawnText& t : texts) {
    const double r = t.rot * std::numbers::pi / 180;
    const double w = platform::kGlyphWidth * t.text.size(), h = platform::kGlyphHeight;
    // All four corners are needed, since a turn can make any of them the outermost.
    for (auto [u, v] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}}) {
      const double x = t.x + u * std::cos(r) * t.sx - v * std::sin(r) * t.sy;
      const double y = t.y + u * std::sin(r) * t.sx + v * std::cos(r) * t.sy;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  TextPixels out;
  const int x0 = std::max(0, static_cast<int>(left)), x1 = std::min(frame.width - 1, int(right));
  const int y0 = std::max(0, static_cast<int>(top)), y1 = std::min(frame.height - 1, int(bottom));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      int lit = 0;
      for (const std::pair<double, double>& offset : {std::pair{0.0, 0.0},
                                                      {-kReach, -kReach},
                                                      {kReach, -kReach},
                                                      {-kReach, kReach},
                                                      {kReach, kReach}}) {
        const double ox = offset.first, oy = offset.second;
        const bool any = std::any_of(texts.begin(), texts.end(), [&](const DrawnText& t) {
          return LitAt(t, x + 0.5 + ox, y + 0.5 + oy);
        });
        // A point adds one even where texts overlap, so lit stays between 0 and 5; pixels with 1
        // to 4 go in neither list.
        lit += any;
      }
      if (lit == 5) out.on.push_back(frame.at(x, y));
      if (lit == 0) out.off.push_back(frame.at(x, y));
    }
  }
  return out;
}

}  // namespace velmir::test

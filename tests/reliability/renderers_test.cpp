// Every renderer SDL offers draws both games as OpenGL does. Each game's scripted tour through
// all its screens runs once on OpenGL and once on each other renderer (SDL_RENDER_DRIVER), and
// the frames shown at the same moments are compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/reliability/tours.h"
#include "velmir/game.h"
#include "velmir/globals.h"
#include "zinko/game.h"
#include "zinko/globals.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using platform::testing::Frame;
using platform::testing::HeadlessSession;

constexpr int kFrameLimit = 3000;
constexpr int kEvery = 10;  // frames between two compared ones

struct Tour {
  std::vector<Frame> frames;  // shown at frames kEvery, 2 * kEvery, ... and the last
  std::string renderer;       // the one that drew them
  int status = -1;
};

// Runs a game's tour headless on the named renderer.
template <typename TourType>
Tour runTour(const std::string& driver, void (*entry)(), void (*resetGame)(), const fs::path& dir) {
  ::setenv("SDL_RENDER_DRIVER", driver.c_str(), 1);
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  Tour result;
  {
    HeadlessSession session;
    resetGame();
    TourType tour(session);
    session.setFrameHook([&](int frame) {
      if (frame == 1) result.renderer = platform::testing::rendererName();
      if (frame % kEvery == 0 || tour.leaving()) result.frames.push_back(session.grabFrame());
      if (frame > kFrameLimit) session.stop();
      tour.onFrame(frame);
    });
    result.status = session.run(entry);
    resetGame();  // the pictures go while their renderer is still there
  }
  ::unsetenv("SDL_RENDER_DRIVER");
  fs::current_path(before);
  return result;
}

// A scratch directory with the game's pictures, for the record file zinko writes.
fs::path scratchWith(const fs::path& pictures, std::vector<std::string> names) {
  std::string name = (fs::temp_directory_path() / "renderers-XXXXXX").string();
  if (!mkdtemp(name.data())) return {};
  for (const std::string& picture : names)
    fs::create_symlink(pictures / picture, fs::path(name) / picture);
  return name;
}

Tour tourOf(const std::string& game, const std::string& driver) {
  if (game == "velmir") return runTour<VelmirTour>(driver, velmir::Main, velmir::reset, VELMIR_DIR);
  const fs::path dir = scratchWith(ZINKO_PICTURES_DIR, {"c.png", "d.png"});
  Tour tour = runTour<ZinkoTour>(driver, zinko::Main, zinko::reset, dir);
  fs::remove_all(dir);
  return tour;
}

const Tour& reference(const std::string& game) {
  static std::map<std::string, Tour> tours;
  auto found = tours.find(game);
  if (found == tours.end()) found = tours.emplace(game, tourOf(game, "opengl")).first;
  return found->second;
}

// How far a frame is from the OpenGL one where the OpenGL picture is flat: there, every channel
// of the pixel's 3 x 3 neighbourhood lies within kFlat levels. Edges are left out: the software
// renderer neither smooths scaled pictures nor places them between whole pixels, which moves
// an edge by up to a pixel.
constexpr int kFlat = 16;
// The tolerance: at most kShare of the flat pixels may have a channel more than kLevels apart.
// The software renderer's own rounding stays within a quarter of it; one wrongly blended score
// box of velmir alone is more than twice that much.
constexpr int kLevels = 12;
constexpr double kShare = 0.005;

struct Difference {
  int largest = 0;   // levels, of any channel of any flat pixel
  double share = 0;  // of flat pixels with a channel more than `levels` apart
  double flat = 0;   // share of the frame's pixels that are flat
};

Difference compare(const Frame& want, const Frame& got, int levels) {
  Difference d;
  long long flat = 0, off = 0;
  const int w = want.width, h = want.height;
  auto at = [&](const Frame& f, int x, int y, int c) {
    return static_cast<int>(f.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + c]);
  };
  for (int y = 1; y + 1 < h; ++y) {
    for (int x = 1; x + 1 < w; ++x) {
      bool isFlat = true;
      for (int c = 0; c < 3 && isFlat; ++c) {
        int low = 255, high = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            low = std::min(low, at(want, x + dx, y + dy, c));
            high = std::max(high, at(want, x + dx, y + dy, c));
          }
        isFlat = high - low <= kFlat;
      }
      if (!isFlat) continue;
      ++flat;
      int most = 0;
      for (int c = 0; c < 3; ++c)
        most = std::max(most, std::abs(at(want, x, y, c) - at(got, x, y, c)));
      d.largest = std::max(d.largest, most);
      off += most > levels;
    }
  }
  d.flat = static_cast<double>(flat) / (static_cast<double>(w) * h);
  d.share = flat ? static_cast<double>(off) / flat : 0;
  return d;
}

struct RendererCase {
  std::string game, driver;
};

[[maybe_unused]] void PrintTo(const RendererCase& c, std::ostream* os) {
  *os << c.game << " on " << c.driver;
}

class RenderersTest : public ::testing::TestWithParam<RendererCase> {};

TEST_P(RenderersTest, EveryScreenAsOnOpenGl) {
  const RendererCase& c = GetParam();
  const Tour& want = reference(c.game);
  ASSERT_EQ(want.renderer, "opengl");
  const Tour got = tourOf(c.game, c.driver);
  EXPECT_EQ(got.renderer, c.driver);
  EXPECT_EQ(got.status, 0) << "the tour ends the program normally";
  ASSERT_EQ(got.frames.size(), want.frames.size());
  for (std::size_t i = 0; i < want.frames.size(); ++i) {
    const Difference d = compare(want.frames[i], got.frames[i], kLevels);
    EXPECT_LE(d.share, kShare) << "compared frame " << i << " (frame " << (i + 1) * kEvery
                               << " or the last): " << d.share * 100
                               << "% of the flat pixels more than " << kLevels
                               << " levels apart, up to " << d.largest;
  }
}

std::vector<RendererCase> cases() {
  std::vector<RendererCase> all;
  for (const char* game : {"velmir", "zinko"})
    for (const std::string& driver : platform::testing::renderDrivers())
      if (driver != "opengl") all.push_back({game, driver});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Renderers, RenderersTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) {
                           return info.param.game + "_" + info.param.driver;
                         });

}  // namespace
}  // namespace reliability

// CPU time per frame of a game screen, run headless through the real frame code with frames
// read back, and of the least such a frame can cost (a cleared frame plus one full-window
// textured quad). Every frame is drawn, changed or not: this measures what drawing costs.
// Prints the median over blocks of frames, in microseconds of process CPU time, and the
// renderer calls per frame.
// usage: frame_bench velmir game [--unbatched] | frame_bench zinko memory [--unbatched]
//        frame_bench floor WIDTH HEIGHT
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/testing/session.h"
#include "velmir/game.h"
#include "velmir/globals.h"
#include "zinko/game.h"
#include "zinko/globals.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr int kBlock = 60;
constexpr int kBlocks = 7;

double callsPerFrame = 0;  // renderer calls per frame of the last run

double cpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

// Times blocks of frames from the frame hook and stops the run when enough are measured.
struct Stopwatch {
  std::vector<double> perFrame;
  double blockStart = 0;
  std::uint64_t callsStart = 0;
  double callsPerFrame = 0;

  void onFrame(platform::testing::HeadlessSession& session, int frame, int firstMeasured) {
    if (frame < firstMeasured) return;
    if ((frame - firstMeasured) % kBlock == 0) {
      const double now = cpuMicros();
      if (frame > firstMeasured) {
        perFrame.push_back((now - blockStart) / kBlock);
        callsPerFrame = static_cast<double>(session.renderCalls() - callsStart) / kBlock;
      }
      blockStart = now;
      callsStart = session.renderCalls();
      if (static_cast<int>(perFrame.size()) == kBlocks) session.stop();
    }
  }
  double median() {
    std::sort(perFrame.begin(), perFrame.end());
    return perFrame.empty() ? 0 : perFrame[perFrame.size() / 2];
  }
};

std::filesystem::path besideBench(const char* folder) {
  return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / folder;
}

// A click at a point, pressed on one frame and released on the next.
struct Click {
  int frame, x, y;
};

void script(platform::testing::HeadlessSession& session, int frame,
            const std::vector<Click>& clicks, int restX, int restY) {
  for (const Click& click : clicks) {
    if (frame == click.frame) {
      session.moveMouse(click.x, click.y);
      session.pressMouse(1);
    }
    if (frame == click.frame + 1) session.releaseMouse(1);
  }
  if (frame == clicks.back().frame + 3) session.moveMouse(restX, restY);
}

double runVelmir(bool batched) {
  std::filesystem::current_path(besideBench("velmir"));
  platform::testing::HeadlessSession session;
  session.setBatching(batched);
  session.setDrawEveryFrame(true);
  velmir::reset();
  // "2Pl", then three plays: the trick stands half played with seat 2 to move, and the pointer
  // rests on "->" so its highlight shows.
  const std::vector<Click> clicks{{5, 400, 470}, {20, 85, 500}, {35, 175, 100}, {50, 175, 500}};
  Stopwatch watch;
  session.setFrameHook([&](int frame) {
    script(session, frame, clicks, 760, 190);
    watch.onFrame(session, frame, kWarmUpFrames);
  });
  session.run(velmir::Main);
  callsPerFrame = watch.callsPerFrame;
  if (velmir::cnt[1] + velmir::cnt[2] != 3)
    std::fprintf(stderr, "frame_bench: the trick is not half played\n");
  return watch.median();
}

double runZinko(bool batched) {
  std::filesystem::current_path(besideBench("zinko"));
  platform::testing::HeadlessSession session;
  session.setBatching(batched);
  session.setDrawEveryFrame(true);
  zinko::reset();
  const std::vector<Click> clicks{{5, 500, 190}};  // the memory band
  Stopwatch watch;
  session.setFrameHook([&](int frame) {
    script(session, frame, clicks, 600, 400);
    watch.onFrame(session, frame, kWarmUpFrames);
  });
  session.run(zinko::Main);
  callsPerFrame = watch.callsPerFrame;
  return watch.median();
}

double runFloor(int width, int height) {
  platform::testing::HeadlessSession session;
  session.setDrawEveryFrame(true);
  Stopwatch watch;
  session.setFrameHook([&](int frame) { watch.onFrame(session, frame, kWarmUpFrames); });
  session.run([&] {
    platform::openGraphicsWindow(width, height, 0, 60, 0);
    auto picture = platform::createImage(64, 64, 1, platform::kImageFiltered);
    platform::TPixmap* pixels = platform::lockImage(picture.get(), 0);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        pixels->WritePixel(x, y,
                           static_cast<std::int32_t>(0xFF000000u | (x * 4 << 16) | (y * 4 << 8)));
    platform::unlockImage(picture.get());
    platform::selectBlendMode(platform::kAlpha);
    platform::selectRotationAndScale(0, width / 64.0, height / 64.0);
    for (;;) {
      platform::clearFrame();
      platform::drawImage(picture.get(), 0, 0);
      platform::flipFrame(1);
    }
  });
  callsPerFrame = watch.callsPerFrame;
  return watch.median();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  const bool batched = !(argc > 3 && std::strcmp(argv[3], "--unbatched") == 0);
  double micros = -1;
  if (what == "velmir")
    micros = runVelmir(batched);
  else if (what == "zinko")
    micros = runZinko(batched);
  else if (what == "floor" && argc == 4)
    micros = runFloor(std::atoi(argv[2]), std::atoi(argv[3]));
  if (micros <= 0) {
    std::fprintf(
        stderr,
        "usage: frame_bench velmir game [--unbatched] | zinko memory [--unbatched] | floor W H\n");
    return 2;
  }
  std::printf("%.1f %.1f\n", micros, callsPerFrame);
  return 0;
}

// Shows 600 frames paced in software on the real clock and prints the wall time they took.
// usage: pacing_bench [FRAMES]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/process.h"

namespace {

int frames = 600;

void entry() {
  platform::openGraphicsWindow(1024, 768, 0, 60, 0);
  platform::flipFrame(-1);  // the pace starts with the first frame shown
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    platform::selectColour(144, 152, 255);
    platform::drawRectangle(0, 0, 1024, 200);
    platform::flipFrame(-1);
    platform::clearFrame();
  }
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("%.3f\n", took.count());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) frames = std::atoi(argv[1]);
  return platform::runProgram(argc, argv, entry);
}

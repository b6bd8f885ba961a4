// The least a game window can cost: the same window and renderer as the games, one cleared
// frame shown, then it waits for Escape or a close request. usage: minimal_window WIDTH HEIGHT
#include <cstdlib>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/process.h"

namespace {

int width = 800, height = 600;

void entry() {
  platform::openGraphicsWindow(width, height, 0, 60, 0);
  platform::TTimer timer(60);
  for (;;) {
    timer.Wait();
    platform::clearFrame();
    platform::flipFrame(1);
    if (platform::keyHits(platform::kKeyEscape) || platform::closeRequested()) break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) {
    width = std::atoi(argv[1]);
    height = std::atoi(argv[2]);
  }
  return platform::runProgram(argc, argv, entry);
}

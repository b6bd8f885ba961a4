// The least a game window can cost: the same window and renderer as the games, one frame shown,
// then it waits for Escape or a close request.
// usage: minimal_window WIDTH HEIGHT [textured | varied]
// The frame is cleared; "textured" adds one picture drawn blended, the least a game frame
// draws (a cleared frame needs no texture shader, a game's first frame does); "varied" draws
// that picture once in each blend mode the games use, filtered and not, for telling what each
// further drawing state costs the first frame.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/process.h"

namespace {

int width = 800, height = 600;
enum class Mode { kCleared, kTextured, kVaried } mode = Mode::kCleared;

std::unique_ptr<platform::TImage> picture(int flags) {
  constexpr int kSide = 64;
  std::unique_ptr<platform::TImage> image = platform::createImage(kSide, kSide, 1, flags);
  platform::TPixmap* pixels = platform::lockImage(image.get());
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      pixels->WritePixel(x, y, static_cast<std::int32_t>(0xFF000000u | (x * 4u) << 16 | y * 4u));
  platform::unlockImage(image.get());
  return image;
}

void entry() {
  platform::openGraphicsWindow(width, height, 0, 60, 0);
  std::unique_ptr<platform::TImage> smooth, sharp;
  if (mode != Mode::kCleared) smooth = picture(platform::kImageFiltered);
  if (mode == Mode::kVaried) sharp = picture(0);
  platform::TTimer timer(60);
  for (;;) {
    timer.Wait();
    platform::clearFrame();
    if (mode == Mode::kTextured) {
      platform::selectBlendMode(3);
      platform::drawImage(smooth.get(), width / 2.0f, height / 2.0f, 0);
    } else if (mode == Mode::kVaried) {
      float x = 40;
      for (platform::TImage* image : {smooth.get(), sharp.get()}) {
        for (int blend : {3, 4, 5}) {
          platform::selectBlendMode(blend);
          platform::drawImage(image, x, height / 2.0f, 0);
          x += 70;
        }
      }
    }
    platform::flipFrame(1);
    if (platform::keyHits(platform::kKeyEscape) || platform::closeRequested()) break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3) {
    width = std::atoi(argv[1]);
    height = std::atoi(argv[2]);
  }
  if (argc >= 4) mode = std::strcmp(argv[3], "varied") == 0 ? Mode::kVaried : Mode::kTextured;
  return platform::runProgram(argc, argv, entry);
}

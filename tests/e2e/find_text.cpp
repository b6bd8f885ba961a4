// Counts the places where a text shows in a screenshot exactly as the built-in font draws it at
// a whole scale, every glyph whole (see tests/support/glyph_text.h).
// usage: find_text PICTURE.png TEXT SCALE
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/glyph_text.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: find_text PICTURE.png TEXT SCALE\n");
    return 2;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[1])) {
    std::fprintf(stderr, "find_text: cannot read %s\n", argv[1]);
    return 1;
  }
  image.format = PNG_FORMAT_RGBA;
  platform::testing::Frame frame;
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  frame.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, frame.rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "find_text: cannot decode %s\n", argv[1]);
    return 1;
  }
  const int scale = std::atoi(argv[3]);
  if (scale < 1) return 2;
  std::printf("%zu\n", draw_test::findText(frame, argv[2], scale).size());
  return 0;
}

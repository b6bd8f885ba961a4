// Writes the fuzzer's seed corpus: small valid pictures of every colour type and bit depth,
// plain and interlaced, with and without transparency, and the malformed files the decoder
// tests refuse. usage: write_seeds DIRECTORY
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "png_fixtures.h"
#include "png_malformed.h"

namespace {

// The stream is a temporary, so the file is closed when this statement ends. A file of the same
// name is replaced, so a rerun into the same directory rewrites its seeds.
void save(const std::filesystem::path& dir, const std::string& name,
          const png_fixtures::Bytes& bytes) {
  std::ofstream(dir / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_seeds DIRECTORY\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  struct Kind {
    const char* name;
    int colourType;
    // Kinds with fewer than five depths leave the remaining places zero, and the loop below takes
    // zero as no depth.
    int depths[5];
  };
  const Kind kinds[] = {{"grey", PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},
                        {"rgb", PNG_COLOR_TYPE_RGB, {8, 16}},
                        {"palette", PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
                        {"greyalpha", PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
                        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}}};
  int written = 0;
  for (const Kind& kind : kinds)
    for (int depth : kind.depths) {
      if (depth == 0) continue;
      for (bool interlaced : {false, true}) {
        // Five pixels across make rows that end inside a byte at the small depths: 5 bits at depth
        // 1, 10 at depth 2 and 20 at depth 4.
        png_fixtures::Picture picture = png_fixtures::makePicture(5, 4, kind.colourType, depth);
        picture.interlaced = interlaced;
        const std::string name =
            std::string(kind.name) + std::to_string(depth) + (interlaced ? "i" : "") + ".png";
        save(dir, name, png_fixtures::writePng(picture));
        ++written;
        // The picture just saved is used again with transparent palette entries, under its own
        // name so that the opaque seed stays beside it.
        if (kind.colourType == PNG_COLOR_TYPE_PALETTE && depth == 8) {
          picture.paletteAlpha = {0, 128};
          save(dir, "palette8trns" + std::string(interlaced ? "i" : "") + ".png",
               png_fixtures::writePng(picture));
          ++written;
        }
      }
    }
  for (const auto& malformed : png_malformed::kRefusedCases) {
    png_fixtures::Bytes bytes = malformed.make();
    // A case of exactly 65536 bytes is still written; a longer one is neither saved nor counted.
    if (bytes.size() > 64 * 1024) continue;  // the fuzzer's inputs stay small
    save(dir, std::string("bad-") + malformed.name + ".png", bytes);
    ++written;
  }
  std::printf("%d seeds in %s\n", written, dir.c_str());
  return 0;
}

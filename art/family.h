// A picture family is the set of PNG files one program loads. Each family lives in a file of
// its own and is listed in family.cpp; the tool draws, writes and checks them all alike.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "art/draw_util.h"

namespace art {

enum class Format {
  Png,  // 8-bit RGBA
  Svg,  // vectors, drawn by the same code; checked as a document, not as pixels
};

struct Picture {
  std::string path;  // relative to the output directory, '/' separated
  int width = 0;
  int height = 0;
  // The program cuts the picture into cells of this size, row by row; a single picture is one
  // cell. Every cell keeps a transparent outermost ring so filtering never reaches a neighbour.
  int cellWidth = 0;
  int cellHeight = 0;
  std::function<void(cairo_t*)> draw;  // draws onto a transparent surface of width x height
  Format format = Format::Png;
};

struct Family {
  std::string name;
  std::function<std::vector<Picture>()> pictures;
};

// Every family the tool knows, by command-line name.
const std::vector<Family>& families();
const Family* findFamily(const std::string& name);

// Draws one picture into a new surface of its size.
Surface renderPicture(const Picture& picture);

// Draws and writes every picture of the family under outDir, making directories as needed.
// Every file is read back and put through checkFamily; throws on any failure.
void writeFamily(const Family& family, const std::string& outDir);

// Checks files already written under dir: size, 8-bit RGBA, transparent cell rings and opaque
// cell centres of a PNG; the size and soundness of an SVG document (see checkSvgText). Throws
// with a message naming the first file that fails.
void checkFamily(const Family& family, const std::string& dir);

}  // namespace art

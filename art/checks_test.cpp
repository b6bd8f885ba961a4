// The checks the build relies on must reject what they are there to reject.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/draw_util.h"
#include "art/family.h"
#include "art/png_check.h"

namespace art {
namespace {

// A directory of this process's own, removed when the program ends, so runs from several build
// trees at once never meet.
std::string scratchPath(const std::string& name) {
  // The directory is made on the first call and shared by all later ones. A function-local static
  // is destroyed at normal exit, so a file written early in a test stays readable for the rest of
  // the run.
  struct Scratch {
    std::string dir =
        ::testing::TempDir() + "art_checks_" + std::to_string(static_cast<long>(getpid()));
    Scratch() { makeDirectories(dir); }
    ~Scratch() {
      // With an error_code, remove_all reports file-system errors through the argument; one thrown
      // out of this destructor would terminate the program.
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
  };
  static const Scratch kScratch;
  // Nothing is created at the joined path, so a test can also ask for a file that must be absent.
  return kScratch.dir + "/" + name;
}

// The first two sizes say what is drawn and the expected ones what the check is told, so a case
// can be rejected for a mismatch between them or for its colour type.
struct HeaderCase {
  const char* name;
  int width, height;
  bool opaque;  // every pixel opaque: cairo then writes RGB without alpha
  std::uint32_t expectWidth, expectHeight;
  bool accepted;
};

class PngHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PngHeaderTest, AcceptsOnlyRgbaOfTheExpectedSize) {
  const HeaderCase& c = GetParam();
  Surface s = makeSurface(c.width, c.height);
  {
    // The inner block destroys the context before the surface is saved.
    Context cr = makeContext(s.get());
    cairo_set_source_rgb(cr.get(), 0.2, 0.4, 0.6);
    if (c.opaque) {
      cairo_paint(cr.get());
    } else {
      // The transparent first column keeps the alpha channel in the file.
      cairo_rectangle(cr.get(), 1, 0, c.width - 1, c.height);
      cairo_fill(cr.get());
    }
  }
  const std::string file = scratchPath(std::string(c.name) + ".png");
  // savePng leaves the colour type to cairo, which the opaque case depends on. writePng asks
  // libpng for RGBA whatever the pixels hold, so it could not produce the RGB file.
  savePng(s.get(), file);
  const PngHeader h = readPngHeader(file);
  // The header must match the drawn size in the rejected cases too, which shows that the rejection
  // comes from the expectation and not from a broken file.
  EXPECT_EQ(h.width, static_cast<std::uint32_t>(c.width));
  EXPECT_EQ(h.height, static_cast<std::uint32_t>(c.height));
  if (c.accepted) {
    EXPECT_NO_THROW(expectRgbaPng(file, c.expectWidth, c.expectHeight));
  } else {
    EXPECT_THROW(expectRgbaPng(file, c.expectWidth, c.expectHeight), std::runtime_error);
  }
}

// Each rejected case departs from the accepted one in a single way. The turned case expects 7 x 12
// for a 12 x 7 picture: the pixel count is still 84, so only comparing each side with its own
// expectation catches it.
INSTANTIATE_TEST_SUITE_P(Files, PngHeaderTest,
                         ::testing::Values(HeaderCase{"rgba_right_size", 12, 7, false, 12, 7, true},
                                           HeaderCase{"opaque_is_rgb", 12, 7, true, 12, 7, false},
                                           HeaderCase{"width_differs", 12, 7, false, 13, 7, false},
                                           HeaderCase{"height_differs", 12, 7, false, 12, 6, false},
                                           HeaderCase{"turned_round", 12, 7, false, 7, 12, false}),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) {
                           // The returned text becomes part of the test's name, so it must be
                           // unique within the suite and hold only letters, digits and
                           // underscores.
                           return std::string(info.param.name);
                         });

// The filter byte of every row of a PNG file, in order.
std::vector<int> rowFilters(const std::string& path) {
  // The chunks are walked to gather the compressed data, which is inflated to rows that each begin
  // with their filter byte. The arithmetic holds for 8-bit RGBA without interlacing.
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  const PngHeader header = readPngHeader(path);
  std::string packed;
  // Chunks follow the 8-byte signature. Each has 4 bytes of length, 4 of type, its data and a
  // 4-byte checksum, hence the step of 12 + length: the 13-byte IHDR at 8 leads to the next chunk
  // at 33.
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    // Where char is signed, a byte of 128 or more would turn negative and spoil the combined
    // length.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const std::size_t length =
        (std::size_t{byte(at)} << 24) | (byte(at + 1) << 16) | (byte(at + 2) << 8) | byte(at + 3);
    // An encoder may split its one zlib stream over several IDAT chunks, so the parts are joined
    // before inflating.
    if (bytes.compare(at + 4, 4, "IDAT") == 0) packed += bytes.substr(at + 8, length);
    at += 12 + length;
  }
  // A row is its filter byte and 4 bytes a pixel: 257 bytes at width 64, and 12336 for 48 such
  // rows.
  const std::size_t rowBytes = 1 + std::size_t{header.width} * 4;
  std::vector<unsigned char> raw(rowBytes * header.height);
  uLongf size = raw.size();
  EXPECT_EQ(
      uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
      Z_OK);
  // A shorter stream also inflates with Z_OK. An RGB file of 64 x 48 would give 48 * 193 = 9264
  // bytes, and only this comparison would show that the row length is wrong.
  EXPECT_EQ(size, raw.size());
  std::vector<int> filters;
  // The values are 0 None, 1 Sub, 2 Up, 3 Average and 4 Paeth.
  for (std::size_t row = 0; row < header.height; ++row) filters.push_back(raw[row * rowBytes]);
  return filters;
}

// The games decode every picture before their first frame: the pictures' rows are filtered only
// in the ways that are quick to undo (None, Sub, Up), where libpng's own choice, which cairo's
// writer takes, mostly filters a drawing by Average or Paeth. The pixels are the drawing's.
TEST(PictureFiles, RowsAreFilteredOnlyInWaysQuickToUndo) {
  Surface s = makeSurface(64, 48);
  {
    Context cr = makeContext(s.get());
    // The gradient's alpha falls from 1 to 0.6 and the corners outside the shape stay clear, so
    // cairo's file keeps its alpha channel, as rowFilters needs.
    Pattern across{cairo_pattern_create_radial(20, 16, 2, 32, 24, 40)};
    cairo_pattern_add_color_stop_rgba(across.get(), 0, 0.9, 0.3, 0.1, 1);
    cairo_pattern_add_color_stop_rgba(across.get(), 1, 0.1, 0.4, 0.8, 0.6);
    cairo_set_source(cr.get(), across.get());
    roundedRectangle(cr.get(), 1, 1, 62, 46, 9);
    cairo_fill(cr.get());
  }
  const std::string written = scratchPath("quick_filters.png"),
                    cairos = scratchPath("cairo_filters.png");
  writePng(s.get(), written);
  savePng(s.get(), cairos);
  const std::vector<int> cairoFilters = rowFilters(cairos);
  // Without a filter above 2 in cairo's file, the drawing would be no challenge and the loop below
  // would prove nothing.
  ASSERT_TRUE(std::any_of(cairoFilters.begin(), cairoFilters.end(), [](int f) { return f > 2; }))
      << "a drawing that libpng's own choice filters by Average or Paeth";
  for (const int filter : rowFilters(written)) EXPECT_LE(filter, 2);
  // writePng stores what toRgba returns, so the pixels can be compared exactly, with no allowance
  // for rounding.
  const RgbaImage drawn = toRgba(s.get()), read = loadRgba(written);
  EXPECT_EQ(read.width, drawn.width);
  EXPECT_EQ(read.height, drawn.height);
  EXPECT_TRUE(read.pixels == drawn.pixels) << "the file holds the drawing's pixels";
}

TEST(PngHeader, RejectsFilesThatAreNotPng) {
  const std::string file = scratchPath("not_a_png.png");
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // it is read.
  std::ofstream(file) << "this is plain text, long enough for a header";
  EXPECT_THROW(readPngHeader(file), std::runtime_error);
  EXPECT_THROW(readPngHeader(scratchPath("missing.png")), std::runtime_error);
}

// Family checks: every cell keeps a transparent outer ring and an opaque centre.
struct CellCase {
  const char* name;
  std::function<void(cairo_t*)> draw;  // onto a 20 x 10 picture of two 10 x 10 cells
  bool accepted;
};

// The card spans left + 1 to left + 9, which leaves one clear pixel on each side of a 10-pixel
// cell and covers its centre.
void cardInCell(cairo_t* cr, double left) {
  roundedRectangle(cr, left + 1, 1, 8, 8, 2);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

class CellCheckTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellCheckTest, RejectsBleedingOrEmptyCells) {
  const CellCase& c = GetParam();
  const std::string name = c.name;
  // The family has one sheet cut into two cells. Capturing the case by reference works because the
  // parameter outlives the family.
  const Family family{name, [&c] {
                        return std::vector<Picture>{{"sheet.png", 20, 10, 10, 10, c.draw}};
                      }};
  // A directory for each case keeps one case from checking a sheet that another wrote.
  const std::string dir = scratchPath(name);
  if (c.accepted) {
    EXPECT_NO_THROW(writeFamily(family, dir));
    EXPECT_NO_THROW(checkFamily(family, dir));
  } else {
    // Writing leaves the file behind for a look, but fails the build.
    EXPECT_THROW(writeFamily(family, dir), std::runtime_error);
    EXPECT_THROW(checkFamily(family, dir), std::runtime_error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CellCheckTest,
    ::testing::Values(CellCase{"two_clean_cards",
                               [](cairo_t* cr) {
                                 cardInCell(cr, 0);
                                 cardInCell(cr, 10);
                               },
                               true},
                      CellCase{"second_cell_empty", [](cairo_t* cr) { cardInCell(cr, 0); }, false},
                      CellCase{"card_across_the_cell_border",
                               [](cairo_t* cr) {
                                 cardInCell(cr, 0);
                                 cardInCell(cr, 10);
                                 // Columns 8 to 11 are filled, in the white left by cardInCell.
                                 // Columns 9 and 10 are the facing rings of the two cells; both
                                 // centres stay opaque, so only the ring check can reject this.
                                 cairo_rectangle(cr, 8, 3, 4, 4);
                                 cairo_fill(cr);
                               },
                               false},
                      CellCase{"card_touching_the_top",
                               [](cairo_t* cr) {
                                 cardInCell(cr, 0);
                                 cardInCell(cr, 10);
                                 // Of the rows 0 and 1 filled here, row 0 lies in the second
                                 // cell's ring.
                                 cairo_rectangle(cr, 14, 0, 2, 2);
                                 cairo_fill(cr);
                               },
                               false}),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

TEST(Families, EveryFamilyIsFoundByName) {
  for (const char* name : {"velmir", "zinko", "velmir-icons", "zinko-icons"}) {
    const Family* family = findFamily(name);
    // The assertion ends the test on null, before the pointer is followed below.
    ASSERT_NE(family, nullptr) << name;
    EXPECT_EQ(family->name, name);
  }
  // The end of a valid name is not enough to find a family.
  EXPECT_EQ(findFamily("icons"), nullptr);
}

}  // namespace
}  // namespace art

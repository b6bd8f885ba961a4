// The PNG decoder: conformance images against reference pixels, pictures written here and
// compared with a small independent conversion, and files damaged or oversized on purpose.
#include "platform/images/png_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "png_fixtures.h"
#include "png_malformed.h"
#include "tests/support/case_name.h"

namespace {

namespace fs = std::filesystem;
using platform::detail::DecodedPng;
using platform::detail::decodePngFile;
using platform::detail::decodePngMemory;
using png_fixtures::Bytes;
using png_fixtures::Chunk;
using png_fixtures::expectedRgba;
using png_fixtures::makeBigGrey;
using png_fixtures::makePicture;
using png_fixtures::Picture;
using png_malformed::kRefusedCases;
using png_malformed::RefusedCase;

// A file that cannot be opened gives empty bytes rather than an error, so callers that index into
// the result check its size first.
Bytes readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reports no failure itself; the stream is closed on return, so the caller can check the size on
// disk.
void writeFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Every table row has a name; show it instead of the row's bytes.
template <typename Row>
requires requires(const Row& row) {
  // Limits the printer to types with a `name`; other types keep gtest's own printing.
  row.name;
}
void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

std::optional<DecodedPng> decodeBytes(const Bytes& bytes) {
  return decodePngMemory(bytes.data(), bytes.size());
}

// ---------------------------------------------------------------------------------------------
// Conformance images

const fs::path kSuiteDir = PNGSUITE_DIR;

struct SuiteImage {
  std::string name;  // file name without ".png"; empty when the folder is absent
};

// Runs while gtest builds its list of tests, before any test body. The error_code form makes an
// absent folder an empty loop instead of an exception.
std::vector<SuiteImage> suiteImages(bool corrupt) {
  std::vector<SuiteImage> images;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(kSuiteDir / "png", error)) {
    if (entry.path().extension() != ".png") continue;
    const std::string name = entry.path().stem().string();
    // A leading 'x' marks the suite's corrupt files, so xs1n0g01 is listed when `corrupt` is true
    // and basn0g01 when it is false. The name has a first character: a file called just ".png" has
    // no extension and was passed over above.
    if ((name[0] == 'x') == corrupt) images.push_back({name});
  }
  // Directory order is unspecified; sorting keeps the test order the same from run to run.
  std::sort(images.begin(), images.end(),
            [](const SuiteImage& a, const SuiteImage& b) { return a.name < b.name; });
  // One nameless row keeps a test in the suite, so absent images show up as a skip instead of as
  // nothing.
  if (images.empty()) images.push_back({""});
  return images;
}

// Test names may not be empty, so the nameless row gets a name of its own.
std::string suiteImageName(const testing::TestParamInfo<SuiteImage>& info) {
  return info.param.name.empty() ? "FolderAbsent" : info.param.name;
}

// A flat JSON array of integers.
std::optional<std::vector<int>> readJsonArray(const fs::path& path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto open = text.find('['), close = text.rfind(']');
  // A missing file also ends here, since its text is empty and has no bracket.
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  std::string body = text.substr(open + 1, close - open - 1);
  std::replace(body.begin(), body.end(), ',', ' ');
  std::istringstream numbers(body);
  std::vector<int> values;
  int value;
  while (numbers >> value) values.push_back(value);
  // The loop stops at the end of the text or at something that is no integer. Only the first is
  // accepted: "1.5" reads 1, stops at the point and gives no result, while an empty array gives an
  // empty list.
  if (!numbers.eof()) return {};
  return values;
}

// The expected 8-bit RGBA of a conformance image. A 16-bit image's plain reference holds 16-bit
// samples; its 8-bit reduction is used where present, otherwise worked out here by rounding.
std::optional<Bytes> readReference(const std::string& name, bool sixteenBit) {
  const fs::path folder = kSuiteDir / "json";
  const bool reduced = sixteenBit && fs::exists(folder / (name + "_to8.json"));
  const auto values = readJsonArray(folder / (name + (reduced ? "_to8.json" : ".json")));
  if (!values) return {};
  // Plain 16-bit references run to 65535; 8-bit ones and the reduced files run to 255 and are
  // taken as they are.
  const int maximum = sixteenBit && !reduced ? 65535 : 255;
  Bytes rgba;
  for (int value : *values) {
    // An out-of-range value voids the reference, as the cast to a byte below would otherwise wrap
    // it into a plausible one.
    if (value < 0 || value > maximum) return {};
    // Adding 32767, half the divisor, rounds to nearest: 1000 gives 287767 / 65535 = 4, where
    // plain division would give 3.
    rgba.push_back(std::uint8_t(maximum == 255 ? value : (value * 255 + 32767) / 65535));
  }
  return rgba;
}

class PngSuiteValid : public testing::TestWithParam<SuiteImage> {};

TEST_P(PngSuiteValid, DecodesToReferencePixelsWithoutGamma) {
  const std::string& name = GetParam().name;
  if (name.empty()) GTEST_SKIP() << "conformance images not found in " << kSuiteDir;
  const fs::path path = kSuiteDir / "png" / (name + ".png");
  const Bytes file = readFile(path);
  // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes. This covers the fixed offsets
  // read below: width at 16, height at 20, bit depth at 24 and colour type at 25.
  ASSERT_GE(file.size(), 33u);
  const std::optional<Bytes> reference = readReference(name, file[24] == 16);
  ASSERT_TRUE(reference) << "no readable reference for " << name;

  const std::optional<DecodedPng> decoded = decodePngFile(path.string());
  ASSERT_TRUE(decoded) << name << " was refused";
  EXPECT_EQ(decoded->width, int(png_fixtures::readBigEndian(&file[16])));
  EXPECT_EQ(decoded->height, int(png_fixtures::readBigEndian(&file[20])));
  // Both sizes must match the reference before the loop indexes the two buffers side by side.
  ASSERT_EQ(std::size_t(decoded->width) * decoded->height * 4, reference->size());
  ASSERT_EQ(decoded->rgba.size(), reference->size());
  int mismatches = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < reference->size(); ++i) {
    // A difference of one is allowed, as 16-bit samples can be reduced with different rounding.
    // The count rises only on a larger difference, so `first` keeps the earliest one; byte 10 is
    // reported as pixel 2, channel 2.
    if (std::abs(int(decoded->rgba[i]) - int((*reference)[i])) > 1 && mismatches++ == 0) first = i;
  }
  EXPECT_EQ(mismatches, 0) << "first at pixel " << first / 4 << " channel " << first % 4 << ": got "
                           << int(decoded->rgba[first]) << ", want " << int((*reference)[first]);

  // The flag follows what the file declares, an alpha channel or a tRNS chunk, and not whether any
  // pixel is actually transparent.
  const bool alphaInFile = (file[25] & PNG_COLOR_MASK_ALPHA) != 0;
  const bool trnsInFile = png_fixtures::chunkOffset(file, "tRNS") != file.size();
  EXPECT_EQ(decoded->hasAlpha, alphaInFile || trnsInFile);

  // Both ways in must agree exactly, without the tolerance given to the reference.
  const std::optional<DecodedPng> fromMemory = decodeBytes(file);
  ASSERT_TRUE(fromMemory);
  EXPECT_EQ(fromMemory->width, decoded->width);
  EXPECT_EQ(fromMemory->height, decoded->height);
  EXPECT_EQ(fromMemory->hasAlpha, decoded->hasAlpha);
  EXPECT_EQ(fromMemory->rgba, decoded->rgba);
}

INSTANTIATE_TEST_SUITE_P(Images, PngSuiteValid, testing::ValuesIn(suiteImages(false)),
                         suiteImageName);

class PngSuiteCorrupt : public testing::TestWithParam<SuiteImage> {};

TEST_P(PngSuiteCorrupt, IsRefused) {
  const std::string& name = GetParam().name;
  // Without this skip the path would end in "/.png", and a file that does not exist is refused
  // too, so the test would pass having checked nothing.
  if (name.empty()) GTEST_SKIP() << "conformance images not found in " << kSuiteDir;
  const fs::path path = kSuiteDir / "png" / (name + ".png");
  EXPECT_FALSE(decodePngFile(path.string()));
  EXPECT_FALSE(decodeBytes(readFile(path)));
}

INSTANTIATE_TEST_SUITE_P(Images, PngSuiteCorrupt, testing::ValuesIn(suiteImages(true)),
                         suiteImageName);

// ---------------------------------------------------------------------------------------------
// Pictures written here

struct ConversionCase {
  const char* name;
  Picture picture;
  // What the decoder must report: true for an alpha channel, a key colour or palette alpha.
  bool hasAlpha;
};

std::vector<ConversionCase> conversionCases() {
  Picture greyKeyed = makePicture(13, 9, PNG_COLOR_TYPE_GRAY, 4);
  greyKeyed.transparentColour = png_color_16{0, 0, 0, 0, 0};
  // At 4 bits the first pixel sits in the high half of the byte. The noise starts with 0x3C, so
  // the key is grey 3 and at least that pixel must come out transparent.
  greyKeyed.transparentColour->gray = greyKeyed.rows[0] >> 4;  // the first pixel's grey
  Picture rgbKeyed = makePicture(5, 4, PNG_COLOR_TYPE_RGB, 8);
  // Bytes 3 to 5 are the second pixel of the top row.
  rgbKeyed.rows[3] = rgbKeyed.rows[0], rgbKeyed.rows[4] = rgbKeyed.rows[1];
  rgbKeyed.rows[5] = rgbKeyed.rows[2];  // the first two pixels share the key colour
  rgbKeyed.transparentColour =
      png_color_16{0, rgbKeyed.rows[0], rgbKeyed.rows[1], rgbKeyed.rows[2], 0};
  Picture paletteKeyed = makePicture(17, 11, PNG_COLOR_TYPE_PALETTE, 2);
  paletteKeyed.paletteAlpha = {0, 128, 255};  // the fourth entry has no alpha: opaque
  Picture tinyPalette = makePicture(1, 1, PNG_COLOR_TYPE_PALETTE, 8);
  // Replaces the noise with a fixed index; an 8-bit palette from makePicture has 256 colours, so 7
  // is within it.
  tinyPalette.rows = {7};
  // Each picture below 8 bits has a width that leaves spare bits at the end of a row, which must
  // not turn into pixels: 13 pixels of 1 bit take 2 bytes and leave 3 bits over.
  return {
      {"Grey1", makePicture(13, 9, PNG_COLOR_TYPE_GRAY, 1), false},
      {"Grey2", makePicture(3, 2, PNG_COLOR_TYPE_GRAY, 2), false},
      {"Grey4WithKey", greyKeyed, true},
      {"Grey8", makePicture(8, 8, PNG_COLOR_TYPE_GRAY, 8), false},
      {"GreyAlpha8", makePicture(9, 7, PNG_COLOR_TYPE_GRAY_ALPHA, 8), true},
      {"Rgb8", makePicture(11, 6, PNG_COLOR_TYPE_RGB, 8), false},
      {"Rgb8WithKey", rgbKeyed, true},
      {"Rgba8", makePicture(6, 11, PNG_COLOR_TYPE_RGB_ALPHA, 8), true},
      {"Palette1", makePicture(10, 3, PNG_COLOR_TYPE_PALETTE, 1), false},
      {"Palette2WithAlpha", paletteKeyed, true},
      {"Palette4", makePicture(7, 7, PNG_COLOR_TYPE_PALETTE, 4), false},
      {"Palette8OnePixel", tinyPalette, false},
  };
}

class PngConversion : public testing::TestWithParam<ConversionCase> {};

// Every picture is written twice, plain and interlaced; both must decode to the same RGBA.
TEST_P(PngConversion, PlainAndInterlacedGiveExpectedRgba) {
  const ConversionCase& test = GetParam();
  // Worked out once for both passes, because interlacing changes the order of the stored pixels
  // and not the picture.
  const Bytes expected = expectedRgba(test.picture);
  for (bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "plain");
    Picture picture = test.picture;
    picture.interlaced = interlaced;
    const Bytes file = png_fixtures::writePng(picture);
    // writePng gives an empty result when libpng refuses the picture or the row data does not fit
    // its size.
    ASSERT_FALSE(file.empty());
    // Byte 28 is the interlace method, the last of the 13 IHDR data bytes that start at 16. It
    // proves that the second pass really tests an interlaced file.
    ASSERT_EQ(file[28], interlaced ? 1 : 0);
    const std::optional<DecodedPng> decoded = decodeBytes(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, picture.width);
    EXPECT_EQ(decoded->height, picture.height);
    EXPECT_EQ(decoded->hasAlpha, test.hasAlpha);
    EXPECT_EQ(decoded->rgba, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngConversion, testing::ValuesIn(conversionCases()),
                         support::caseName);

// Ancillary chunks never change the pixels, and one whose CRC is broken is not believed.
struct AncillaryCase {
  const char* name;
  // Takes a valid file and returns the altered one; the lambdas in the table capture nothing, so
  // they convert to this plain pointer.
  Bytes (*alter)(const Bytes&);
  // False when the alteration costs the picture its tRNS chunk, after which every pixel is
  // expected opaque.
  bool alphaKept;
};

const AncillaryCase kAncillaryCases[] = {
    {"StrongGammaIgnored",
     [](const Bytes& png) {
       // gAMA stores gamma times 100000, so 0x2710 = 10000 means 0.1, strong enough to shift the
       // colours visibly if applied. The chunk has to come before PLTE.
       return png_fixtures::withChunkBefore(png, Chunk{"gAMA", {0, 0, 0x27, 0x10}}, "PLTE");
     },
     true},
    {"TextWithBrokenCrcSkipped",
     [](const Bytes& png) {
       const Chunk text{"tEXt", {'T', 'i', 't', 'l', 'e', 0, 'c', 'a', 'r', 'd', 's'}};
       // The CRC is broken last: withChunkBefore rebuilds the file with correct CRCs and would
       // mend one broken earlier.
       return png_fixtures::withBrokenCrc(png_fixtures::withChunkBefore(png, text, "IDAT"), "tEXt");
     },
     true},
    {"TransparencyWithBrokenCrcDropped",
     [](const Bytes& png) { return png_fixtures::withBrokenCrc(png, "tRNS"); }, false},
};

class PngAncillaryChunk : public testing::TestWithParam<AncillaryCase> {};

TEST_P(PngAncillaryChunk, LeavesPixelsAlone) {
  Picture source = makePicture(9, 5, PNG_COLOR_TYPE_PALETTE, 4);
  // Four of the 16 palette entries get an alpha below 255, so losing the tRNS chunk makes a
  // difference wherever they are used.
  source.paletteAlpha = {0, 60, 120, 180};
  Bytes expected = expectedRgba(source);
  if (!GetParam().alphaKept) {
    // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on; the colours must stay as they
    // were.
    for (std::size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
  }
  const std::optional<DecodedPng> decoded =
      decodeBytes(GetParam().alter(png_fixtures::writePng(source)));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->hasAlpha, GetParam().alphaKept);
  EXPECT_EQ(decoded->rgba, expected);
}

INSTANTIATE_TEST_SUITE_P(Chunks, PngAncillaryChunk, testing::ValuesIn(kAncillaryCases),
                         support::caseName);

// Pictures right at the size limits decode in full.
struct LimitCase {
  const char* name;
  // A function rather than a ready picture, so the large buffers exist only while their own test
  // runs.
  Picture (*make)();
};

// The first two rows reach the side limit in one direction each. The third reaches the total: 4096
// x 4096 x 4 bytes is 67108864, or 64 MiB, described by a single stored row of 512 bytes.
const LimitCase kLimitCases[] = {
    {"WidestRow",
     [] { return makePicture(platform::detail::kMaxPngSide, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8); }},
    {"TallestColumn",
     [] { return makePicture(1, platform::detail::kMaxPngSide, PNG_COLOR_TYPE_GRAY, 8); }},
    {"Exactly64MiBOfRgba", [] { return makeBigGrey(4096, 4096); }},
};

class PngAtLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(PngAtLimit, Decodes) {
  const Picture source = GetParam().make();
  const std::optional<DecodedPng> decoded = decodeBytes(png_fixtures::writePng(source));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, source.width);
  EXPECT_EQ(decoded->height, source.height);
  EXPECT_TRUE(decoded->rgba == expectedRgba(source));  // too large to print on failure
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngAtLimit, testing::ValuesIn(kLimitCases), support::caseName);

// ---------------------------------------------------------------------------------------------
// Files that must be refused, through memory and through a file alike: png_malformed.h

class PngRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(PngRefused, FromMemoryAndFromFile) {
  const Bytes bytes = GetParam().make();
  EXPECT_FALSE(decodeBytes(bytes));
  // The case name in the file name keeps the cases from overwriting each other's files.
  const fs::path path =
      fs::path(TEST_OUTPUT_DIR) / ("png_refused_" + std::string(GetParam().name) + ".png");
  writeFile(path, bytes);
  // A missing or shortened file might be refused for that reason alone, so the full size on disk
  // is confirmed first.
  ASSERT_EQ(fs::file_size(path), bytes.size());
  EXPECT_FALSE(decodePngFile(path.string()));
}

INSTANTIATE_TEST_SUITE_P(Files, PngRefused, testing::ValuesIn(kRefusedCases), support::caseName);

TEST(PngFilePath, MissingFileIsRefused) {
  const fs::path path = fs::path(TEST_OUTPUT_DIR) / "png_no_such_file.png";
  // Clears anything left under this name by an earlier run; removing a file that is not there is
  // no error.
  fs::remove(path);
  EXPECT_FALSE(decodePngFile(path.string()));
}

TEST(PngFilePath, DirectoryIsRefused) {
  const fs::path path = fs::path(TEST_OUTPUT_DIR) / "png_a_directory.png";
  // Succeeds as well when the directory is left from an earlier run. On Linux a directory can be
  // opened for reading and fails only at the read, so this differs from the missing file.
  fs::create_directories(path);
  EXPECT_FALSE(decodePngFile(path.string()));
}

TEST(PngFilePath, NullBufferIsRefused) {
  // The length is not zero, so the refusal has to come from the null pointer and not from an empty
  // buffer.
  EXPECT_FALSE(decodePngMemory(nullptr, 100));
}

}  // namespace

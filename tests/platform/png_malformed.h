/*
 * Builds the refused files as byte strings in memory. Some are plain bytes or a finished PNG cut
 * or overwritten; others are split into chunks, changed in one place and joined again, so that the
 * framing stays good and the fault lies deeper; a few are whole pictures that are simply too
 * large. The table at the end pairs a name with a function for each, so nothing is encoded until a
 * caller runs make, and the cases share no state.
 */
#pragma once
// Malformed PNG files that the decoder must refuse, each built from a small valid picture. The
// decoder tests and the fuzzer's seed corpus share them.
#include <algorithm>
#include <string>

#include "platform/images/png_decode.h"
#include "png_fixtures.h"

namespace png_malformed {

using png_fixtures::Bytes;
using png_fixtures::Chunk;
using png_fixtures::makeBigGrey;
using png_fixtures::makePicture;
using png_fixtures::Picture;

// The cut cases call this twice, once for the bytes and once to find an offset, so it must give
// the same bytes every time. The table repeats its 7 and 5 in the zero-size and short-row cases:
// change them together.
inline Bytes smallPng() {
  return png_fixtures::writePng(makePicture(7, 5, PNG_COLOR_TYPE_RGB, 8));
}

inline Bytes cut(Bytes png, std::size_t size) {
  // Without the min, a size past the end would pad the file with zeros instead of leaving it
  // alone.
  png.resize(std::min(size, png.size()));
  return png;
}

// Skips the chunk's length and type, 4 bytes each. The table takes the 8 off again to cut just
// before the chunk.
inline std::size_t idatDataStart(const Bytes& png) {
  return png_fixtures::chunkOffset(png, "IDAT") + 8;
}

// Rewrites IHDR's width and height, with a correct CRC.
inline Bytes withSize(const Bytes& png, std::uint32_t width, std::uint32_t height) {
  std::vector<Chunk> chunks = png_fixtures::splitChunks(png);
  Bytes header;
  png_fixtures::appendBigEndian(header, width);
  png_fixtures::appendBigEndian(header, height);
  // Width and height are the first 8 bytes of IHDR's data; depth, colour type and the rest stay as
  // they were.
  std::copy(header.begin(), header.end(), chunks.at(0).data.begin());
  return png_fixtures::joinChunks(chunks);
}

inline Bytes withIdatData(const Bytes& png, Bytes data) {
  std::vector<Chunk> chunks = png_fixtures::withOneIdat(png);
  for (Chunk& chunk : chunks) {
    // Every IDAT met would get the whole data, so this relies on withOneIdat having joined them
    // into one.
    if (chunk.type == "IDAT") chunk.data = data;
  }
  return png_fixtures::joinChunks(chunks);
}

// The first half of the compressed data only, in a well-formed chunk.
inline Bytes withHalfIdat(const Bytes& png) {
  std::vector<Chunk> chunks = png_fixtures::withOneIdat(png);
  for (Chunk& chunk : chunks) {
    if (chunk.type == "IDAT") chunk.data.resize(chunk.data.size() / 2);
  }
  return png_fixtures::joinChunks(chunks);
}

inline Bytes idatDataOf(const Bytes& png) {
  for (const Chunk& chunk : png_fixtures::withOneIdat(png)) {
    if (chunk.type == "IDAT") return chunk.data;
  }
  return {};
}

struct RefusedCase {
  const char* name;
  Bytes (*make)();
};

inline const RefusedCase kRefusedCases[] = {
    {"EmptyFile", [] { return Bytes{}; }},
    {"TextFile",
     [] {
       const std::string text = "A shopping list, not a picture.\nbread\nmilk\n";
       return Bytes(text.begin(), text.end());
     }},
    {"SignatureOnly", [] { return cut(smallPng(), 8); }},
    {"WrongSignature",
     [] {
       Bytes png = smallPng();
       // Byte 1 of the signature is the P of PNG.
       png[1] = 'Q';
       return png;
     }},
    {"CutInsideHeader", [] { return cut(smallPng(), 8 + 8 + 6); }},
    {"CutBeforeImageData", [] { return cut(smallPng(), idatDataStart(smallPng()) - 8); }},
    {"CutInsideImageData", [] { return cut(smallPng(), idatDataStart(smallPng()) + 20); }},
    {"CutBeforeEnd", [] { return cut(smallPng(), png_fixtures::chunkOffset(smallPng(), "IEND")); }},
    {"CutInsideEnd", [] { return cut(smallPng(), smallPng().size() - 2); }},
    {"HeaderCrcBroken", [] { return png_fixtures::withBrokenCrc(smallPng(), "IHDR"); }},
    {"ImageDataCrcBroken", [] { return png_fixtures::withBrokenCrc(smallPng(), "IDAT"); }},
    {"EmptyImageData", [] { return withIdatData(smallPng(), {}); }},
    {"NoImageData", [] { return png_fixtures::withoutChunk(smallPng(), "IDAT"); }},
    {"ImageDataNotCompressed", [] { return withIdatData(smallPng(), Bytes(40, 0x5A)); }},
    {"ImageDataOneRowShort",
     [] {
       // Four rows of 1 + 7 * 3 bytes unpack to 88, where the header of 7 x 5 calls for 110; the
       // compressed stream itself is complete.
       const Bytes shorter = png_fixtures::writePng(makePicture(7, 4, PNG_COLOR_TYPE_RGB, 8));
       return withIdatData(smallPng(), idatDataOf(shorter));
     }},
    {"PaletteWithoutPlte",
     [] {
       const Bytes png = png_fixtures::writePng(makePicture(4, 4, PNG_COLOR_TYPE_PALETTE, 8));
       return png_fixtures::withoutChunk(png, "PLTE");
     }},
    {"ZeroWidth", [] { return withSize(smallPng(), 0, 5); }},
    {"ZeroHeight", [] { return withSize(smallPng(), 7, 0); }},
    {"Width9000", [] { return png_fixtures::writePng(makeBigGrey(9000, 1)); }},
    {"HeightOneOverSide",
     [] { return png_fixtures::writePng(makeBigGrey(1, platform::detail::kMaxPngSide + 1)); }},
    {"Rgba8192Square",
     [] {
       // Made one row high and only then declared square, so that the pixels of a single row are
       // held in memory.
       Picture blank = makePicture(platform::detail::kMaxPngSide, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8);
       blank.rows.assign(blank.rows.size(), 0);
       blank.height = platform::detail::kMaxPngSide;  // the one row stands for all
       return png_fixtures::writePng(blank);
     }},
    {"TinyFileOf8000SquareGrey", [] { return png_fixtures::writePng(makeBigGrey(8000, 8000)); }},
    {"OneRowOver64MiB", [] { return png_fixtures::writePng(makeBigGrey(4096, 4097)); }},
    {"WithinLimitsButDataCutShort",
     [] { return withHalfIdat(png_fixtures::writePng(makeBigGrey(4096, 4096))); }},
};

}  // namespace png_malformed

/*
 * Reads a PNG's size and pixel format from its first 26 bytes without decoding it, and turns cairo
 * surfaces into plain RGBA bytes. expectRgbaPng compares what readPngHeader returns with the
 * wanted size, while loadRgba lets cairo decode the file and passes the surface to toRgba. The
 * file-reading functions report a failure as a std::runtime_error that starts with the path.
 */
#include "art/png_check.h"

#include <cairo.h>

#include <array>
#include <fstream>
#include <stdexcept>

namespace art {

namespace {

// Each byte is widened before the shift, because a byte of 0x80 or more shifted by 24 would
// overflow a signed int. The bytes 0, 0, 1, 0 give 256.
std::uint32_t bigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

}  // namespace

PngHeader readPngHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be opened");
  // Signature (8), IHDR length (4), type (4), width (4), height (4), depth (1), colour type (1).
  std::array<unsigned char, 26> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  // A file shorter than 26 bytes ends the read early, and gcount tells how much really arrived.
  if (in.gcount() != static_cast<std::streamsize>(head.size())) {
    throw std::runtime_error(path + ": too short for a PNG header");
  }
  static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P',  'N',  'G',
                                                           '\r', '\n', 0x1a, '\n'};
  for (std::size_t i = 0; i < kSignature.size(); ++i) {
    if (head[i] != kSignature[i]) throw std::runtime_error(path + ": not a PNG file");
  }
  // IHDR data is 13 bytes long: two 4-byte sizes and five single-byte fields.
  if (bigEndian32(&head[8]) != 13 || head[12] != 'I' || head[13] != 'H' || head[14] != 'D' ||
      head[15] != 'R') {
    throw std::runtime_error(path + ": first chunk is not IHDR");
  }
  PngHeader h;
  h.width = bigEndian32(&head[16]);
  h.height = bigEndian32(&head[20]);
  h.bitDepth = head[24];
  h.colourType = head[25];
  return h;
}

void expectRgbaPng(const std::string& path, std::uint32_t width, std::uint32_t height) {
  const PngHeader h = readPngHeader(path);
  if (h.width != width || h.height != height) {
    throw std::runtime_error(path + ": is " + std::to_string(h.width) + "x" +
                             std::to_string(h.height) + ", expected " + std::to_string(width) +
                             "x" + std::to_string(height));
  }
  if (h.bitDepth != 8 || h.colourType != kColourTypeRgba) {
    throw std::runtime_error(path + ": has bit depth " + std::to_string(h.bitDepth) +
                             " and colour type " + std::to_string(h.colourType) +
                             ", expected 8-bit RGBA (colour type 6)");
  }
}

RgbaImage loadRgba(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  // cairo reports a failed load through the status of the surface it returns, not through a null
  // pointer, and that surface still has to be destroyed.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    throw std::runtime_error(path + ": cannot be decoded");
  }
  RgbaImage img = toRgba(s);
  // toRgba has copied the pixels into the vector, so the surface can go.
  cairo_surface_destroy(s);
  return img;
}

RgbaImage toRgba(cairo_surface_t* s) {
  cairo_surface_flush(s);
  RgbaImage img;
  img.width = cairo_image_surface_get_width(s);
  img.height = cairo_image_surface_get_height(s);
  img.pixels.resize(static_cast<std::size_t>(img.width) * img.height * 4);
  // Rows are stepped by the stride in bytes, since cairo may pad them beyond width * 4.
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const cairo_format_t format = cairo_image_surface_get_format(s);
  for (int y = 0; y < img.height; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < img.width; ++x) {
      // cairo keeps native-endian premultiplied ARGB; undo the premultiplication.
      const std::uint32_t p = row[x];
      // The top byte of an RGB24 pixel is undefined, so such pixels are taken as opaque.
      const unsigned a = format == CAIRO_FORMAT_ARGB32 ? (p >> 24) & 0xff : 255;
      unsigned rgb[3] = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
      std::uint8_t* out = &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4];
      for (int c = 0; c < 3; ++c) {
        // Adding a / 2 rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        // Alpha 0 would divide by zero and has no colour to recover, so it becomes black.
        out[c] = a == 0 ? 0 : static_cast<std::uint8_t>((rgb[c] * 255 + a / 2) / a);
      }
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  return img;
}

// Reads three bytes from the pointer and ignores alpha, so a transparent pixel is weighed by its
// stored colour.
double grey(const std::uint8_t* rgba) {
  return 0.299 * rgba[0] + 0.587 * rgba[1] + 0.114 * rgba[2];
}

}  // namespace art

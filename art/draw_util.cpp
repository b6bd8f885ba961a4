/*
 * Wraps cairo's objects in owning pointers, supplies colours and shapes to draw with, and turns
 * finished surfaces into PNG files. A drawing starts with makeSurface, is made through a context
 * from makeContext and ends in one of two writers. savePng leaves the encoding to cairo, while
 * writePng converts the surface to RGBA rows, drives libpng itself and then checks the file's
 * header. Failures to create or write are reported as std::runtime_error.
 */
#include "art/draw_util.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "art/png_check.h"

namespace art {

// The divisor is a double: an integer division would turn every component below 255 into 0. Values
// outside 0..255 are not clamped.
Rgb hex(int r, int g, int b) {
  return {r / 255.0, g / 255.0, b / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb lighter(Rgb c, double t) {
  return mix(c, {1, 1, 1}, t);
}
Rgb darker(Rgb c, double t) {
  return mix(c, {0, 0, 0}, t);
}

void setSource(cairo_t* cr, Rgb c, double alpha) {
  if (alpha >= 1.0) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
  } else {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
  }
}

Surface makeSurface(int width, int height) {
  Surface s{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)};
  // On failure cairo returns a surface in an error state, not null, so the status has to be asked.
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot make a " + std::to_string(width) + "x" +
                             std::to_string(height) + " surface");
  }
  return s;
}

Context makeContext(cairo_surface_t* surface) {
  Context cr{cairo_create(surface)};
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot make a drawing context");
  }
  // Shapes meet on whole pixels often; the default antialiasing keeps their edges soft.
  cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_GOOD);
  return cr;
}

void roundedRectangle(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // Half the shorter side is the largest radius whose corners do not overlap: an 8 x 4 rectangle
  // asked for 5 gets 2, and its short sides become half circles.
  const double r = std::min(radius, std::min(w, h) / 2);
  constexpr double kQuarter = std::numbers::pi / 2;
  // Without a new sub-path, a line would run from the path's current point to the first arc.
  cairo_new_sub_path(cr);
  // The arcs go clockwise from the top right. cairo_arc draws a line from the current point to its
  // own start, which makes three of the edges; closing the path adds the top one.
  cairo_arc(cr, x + w - r, y + r, r, -kQuarter, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kQuarter);
  cairo_arc(cr, x + r, y + h - r, r, kQuarter, 2 * kQuarter);
  cairo_arc(cr, x + r, y + r, r, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cr);
}

Pattern verticalGradient(double y0, Rgb top, double y1, Rgb bottom) {
  Pattern p{cairo_pattern_create_linear(0, y0, 0, y1)};
  cairo_pattern_add_color_stop_rgb(p.get(), 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p.get(), 1, bottom.r, bottom.g, bottom.b);
  return p;
}

void savePng(cairo_surface_t* surface, const std::string& path) {
  cairo_surface_flush(surface);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(path + ": cannot be written: " + cairo_status_to_string(status));
  }
}

namespace {

// libpng's part of writePng; false when libpng gave up. Nothing here lives across its jump back
// but the arguments.
bool writeRows(png_structp png, png_infop info, std::FILE* file, const RgbaImage& image,
               png_bytepp rows) {
  // An error in the libpng calls below jumps back here. The buffers and the file belong to the
  // caller, which still releases them after false is returned.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Each game decodes its pictures before its first frame: rows filtered by None, Sub or Up are
  // undone in a fraction of the time that Average and Paeth (most of the rows libpng's own
  // choice takes) cost, for a slightly larger file.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
  png_write_info(png, info);
  png_write_rows(png, rows, static_cast<png_uint_32>(image.height));
  png_write_end(png, info);
  return true;
}

}  // namespace

void writePng(cairo_surface_t* surface, const std::string& path) {
  const RgbaImage image = toRgba(surface);
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  // The pointers lead into image.pixels, so the image must outlive the writing. At width 64, row 2
  // starts at byte 2 * 64 * 4 = 512.
  for (int y = 0; y < image.height; ++y)
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
        &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4]);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error(path + ": cannot be written: " + std::strerror(errno));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // info is null when either libpng structure could not be made, and writeRows is then skipped.
  bool written = info && writeRows(png, info, file, image, rows.data());
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only on closing, so a full disk can first show here.
  if (std::fclose(file) != 0) written = false;
  if (!written) throw std::runtime_error(path + ": cannot be written");
  // The header can be read back only now that the file is closed and complete.
  expectRgbaPng(path, static_cast<std::uint32_t>(cairo_image_surface_get_width(surface)),
                static_cast<std::uint32_t>(cairo_image_surface_get_height(surface)));
}

void makeDirectories(const std::string& path) {
  std::error_code ec;
  // A directory that already exists is not an error.
  std::filesystem::create_directories(path, ec);
  if (ec) throw std::runtime_error(path + ": cannot be made: " + ec.message());
}

}  // namespace art

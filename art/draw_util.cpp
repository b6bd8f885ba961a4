/*
 * Wraps cairo objects in owning pointers, turns cairo's status codes into exceptions, and supplies
 * the colour and path helpers the drawing code builds on. A picture goes from makeSurface through
 * makeContext and the drawing calls to writePng, which saves it and then checks the header of the
 * file on disk. Failures to make a surface, a context, a file or a directory surface as
 * std::runtime_error. No state is kept between calls.
 */
#include "art/draw_util.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <system_error>

#include "art/png_check.h"

namespace art {

// Dividing by 255.0 keeps the fraction: 51 gives 0.2. Values outside 0..255 are not clamped.
Rgb hex(int r, int g, int b) {
  return {r / 255.0, g / 255.0, b / 255.0};
}

// Works on each component alone. Lightening 0.2 by t = 0.25 gives 0.2 + 0.8 * 0.25 = 0.4; a t
// outside 0..1 runs past the end colours.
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
  // cairo returns an error object, not null, so failure shows only in the status. The owner
  // already holds it and releases it when this throws.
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
  // A radius over half the shorter side would make the arcs overlap: for 8 x 8, a radius of 10
  // becomes 4.
  const double r = std::min(radius, std::min(w, h) / 2);
  constexpr double kQuarter = std::numbers::pi / 2;
  // Without a new sub-path, cairo would draw a line from the current point to the first arc.
  cairo_new_sub_path(cr);
  // The corners run clockwise from the top right; cairo_arc joins each to the one before with a
  // straight line, which makes the sides.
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

void writePng(cairo_surface_t* surface, const std::string& path) {
  // The file is written first, so it stays on disk when the header check throws.
  savePng(surface, path);
  expectRgbaPng(path, static_cast<std::uint32_t>(cairo_image_surface_get_width(surface)),
                static_cast<std::uint32_t>(cairo_image_surface_get_height(surface)));
}

void makeDirectories(const std::string& path) {
  std::error_code ec;
  // A directory that already exists is no error, so repeated calls are fine.
  std::filesystem::create_directories(path, ec);
  if (ec) throw std::runtime_error(path + ": cannot be made: " + ec.message());
}

}  // namespace art

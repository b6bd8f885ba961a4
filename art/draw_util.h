// Small cairo helpers shared by every picture family: owned surfaces, colours, rounded shapes
// and PNG writing that reads back what it wrote.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

namespace art {

// Colour with components 0..1; `hex` builds one from 0..255 components.
struct Rgb {
  double r = 0, g = 0, b = 0;
};
Rgb hex(int r, int g, int b);
Rgb mix(Rgb a, Rgb b, double t);  // t = 0 gives a, t = 1 gives b
Rgb lighter(Rgb c, double t);     // towards white
Rgb darker(Rgb c, double t);      // towards black

void setSource(cairo_t* cr, Rgb c, double alpha = 1.0);

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct PatternDeleter {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

// A fully transparent ARGB32 surface; throws when cairo cannot make it.
Surface makeSurface(int width, int height);
Context makeContext(cairo_surface_t* surface);

// Closed path of a rectangle with circular corners of the given radius.
void roundedRectangle(cairo_t* cr, double x, double y, double w, double h, double radius);

// Vertical linear gradient from `top` at y0 to `bottom` at y1.
Pattern verticalGradient(double y0, Rgb top, double y1, Rgb bottom);

// Writes the surface as a PNG as it is (an opaque surface becomes an RGB file); throws on failure.
void savePng(cairo_surface_t* surface, const std::string& path);

// Writes the surface as an 8-bit RGBA PNG whose rows are filtered only by None, Sub or Up (quick
// to undo as the games start), then reads the file's header back and throws with a message when
// its size or colour type is not what was drawn.
void writePng(cairo_surface_t* surface, const std::string& path);

// Makes the directory and its parents; throws on failure.
void makeDirectories(const std::string& path);

}  // namespace art

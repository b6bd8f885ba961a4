/*
 * Renders the card pictures in memory and composes them into mock-up scenes saved as PNG files.
 * writePreviews renders the Velmir cards once and lends them to the four Velmir writers, which
 * pick cards by index; card 10 also serves as backdrop and emblem. Pictures that need turning or
 * scaling about their centre go through placeImage. The Zinko sheet is built once, saved in
 * colour, then turned grey in place and saved again, so those steps must keep their order.
 */
#include "art/preview.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "art/draw_util.h"
#include "art/family.h"
#include "art/velmir_cards.h"
#include "art/zinko_cards.h"
#include "velmir/layout.h"

namespace art {

namespace {

double radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

// Draws an image centred on (x, y), scaled by (sx, sy) and then turned by rot degrees
// clockwise on the screen, the way the games place their pictures.
void placeImage(cairo_t* cr, cairo_surface_t* image, double x, double y, double rot, double sx,
                double sy) {
  const double c = std::cos(radians(rot));
  const double s = std::sin(radians(rot));
  cairo_matrix_t m;
  // Scaling comes first and the turn second. With y pointing down a positive angle turns
  // clockwise: at 90 degrees the image's right edge points down the screen.
  cairo_matrix_init(&m, c * sx, s * sx, -s * sy, c * sy, x, y);
  cairo_save(cr);
  cairo_transform(cr, &m);
  // This shift is in the image's own pixels, before scaling and turning, and puts the image's
  // centre rather than its corner on (x, y).
  cairo_translate(cr, -cairo_image_surface_get_width(image) / 2.0,
                  -cairo_image_surface_get_height(image) / 2.0);
  cairo_set_source_surface(cr, image, 0, 0);
  // The filter belongs to the source pattern, so it has to be set after the source; a new source
  // would start with the default filter.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Multiplies every channel by the tint, as drawing with a colour other than white does.
Surface tinted(cairo_surface_t* image, int r, int g, int b) {
  const int w = cairo_image_surface_get_width(image);
  const int h = cairo_image_surface_get_height(image);
  Surface out = makeSurface(w, h);
  cairo_surface_flush(image);
  cairo_surface_flush(out.get());
  // One stride walks both buffers, so the copy must have the same pixel format as the source, not
  // just the same width.
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* src = cairo_image_surface_get_data(image);
  unsigned char* dst = cairo_image_surface_get_data(out.get());
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(src + y * stride);
    auto* o = reinterpret_cast<std::uint32_t*>(dst + y * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = in[x];
      // The channels are premultiplied, and a tint of 0 to 255 can only lower them, so they stay
      // within the untouched alpha. Channel 200 with tint 128 gives 25600 / 255 = 100, rounded
      // down. A tint above 255 could spill into the neighbouring channel.
      const std::uint32_t red = ((p >> 16) & 0xff) * r / 255;
      const std::uint32_t green = ((p >> 8) & 0xff) * g / 255;
      const std::uint32_t blue = (p & 0xff) * b / 255;
      o[x] = (p & 0xff000000u) | (red << 16) | (green << 8) | blue;
    }
  }
  // The pixels were written behind cairo's back, so it must be told before it draws from the
  // surface again.
  cairo_surface_mark_dirty(out.get());
  return out;
}

// Overwrites the surface's own pixels, so the colours are lost afterwards. Alpha is kept.
void toGreyscale(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = row[x];
      // The added 0.5 makes the cast round to nearest: (144, 152, 255) weighs 161.35 and becomes
      // 161. The weights add up to 1, so a premultiplied pixel's luma stays within its alpha.
      const auto luma = static_cast<std::uint32_t>(
          0.299 * ((p >> 16) & 0xff) + 0.587 * ((p >> 8) & 0xff) + 0.114 * (p & 0xff) + 0.5);
      row[x] = (p & 0xff000000u) | (luma << 16) | (luma << 8) | luma;
    }
  }
  cairo_surface_mark_dirty(surface);
}

// Keeps the order of velmirPictures. The writers below use indices 0 to 10, so that list must hold
// at least 11 pictures.
std::vector<Surface> velmirCards() {
  std::vector<Surface> cards;
  for (const Picture& p : velmirPictures()) cards.push_back(renderPicture(p));
  return cards;
}

// A card as the game places it.
template <typename Real>
void placeCard(cairo_t* cr, cairo_surface_t* card, const velmir::BasicPlace<Real>& place) {
  placeImage(cr, card, place.px, place.py, place.rot, velmir::kCardScale, velmir::kCardScale);
}

// The table's backdrop: the top card turned, stretched and tinted as the game draws it.
void velmirBackground(cairo_t* cr, cairo_surface_t* topCard) {
  const velmir::Backdrop& b = velmir::kBackdrop;
  // Black goes down first and shows wherever the turned card leaves the canvas uncovered or is
  // transparent.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  // The tint is made on a copy, because the same card surface is drawn untinted elsewhere.
  Surface tint = tinted(topCard, b.r, b.g, b.b);
  placeImage(cr, tint.get(), b.px, b.py, b.rot, b.sx, b.sy);
}

void writeVelmirBackground(const std::vector<Surface>& cards, const std::string& file) {
  Surface s = makeSurface(velmir::sw, velmir::sh);
  Context cr = makeContext(s.get());
  velmirBackground(cr.get(), cards[10].get());
  savePng(s.get(), file);
}

void writeVelmirTable(const std::vector<Surface>& cards, const std::string& file) {
  Surface s = makeSurface(velmir::sw, velmir::sh);
  Context cr = makeContext(s.get());
  velmirBackground(cr.get(), cards[10].get());
  for (int n = 1; n <= 8; ++n) {
    // Side 2 shows cards 3 to 10 and side 1 cards 0 to 7, so the two hands differ at each
    // position. Later cards are painted over earlier ones where they overlap.
    placeCard(cr.get(), cards[(n + 2) % 11].get(), velmir::HandCardPlace(2, n));
    placeCard(cr.get(), cards[n - 1].get(), velmir::HandCardPlace(1, n));
  }
  for (int n = 1; n <= 4; ++n) {
    // The strides 3 and 2, wrapped at 11, mix the cards on the table: side 2 gets 4, 7, 10, 2 and
    // side 1 gets 8, 10, 1, 3.
    placeCard(cr.get(), cards[(3 * n + 1) % 11].get(), velmir::TableCardPlace(2, n));
    placeCard(cr.get(), cards[(2 * n + 6) % 11].get(), velmir::TableCardPlace(1, n));
  }
  savePng(s.get(), file);
}

void writeVelmirStart(const std::vector<Surface>& cards, const std::string& file) {
  Surface s = makeSurface(velmir::sw, velmir::sh);
  Context cr = makeContext(s.get());
  velmirBackground(cr.get(), cards[10].get());
  for (int i = 1; i <= 14; ++i) {
    // There are 14 places for 11 cards, so the last three places show cards 0, 1 and 2 again.
    placeCard(cr.get(), cards[(i - 1) % 11].get(), velmir::ArcCardPlace<double>(i));
  }
  const velmir::Place& emblem = velmir::kEmblemPlace;
  // Painted last, so the emblem lies over the arc of cards.
  placeImage(cr.get(), cards[10].get(), emblem.px, emblem.py, emblem.rot, velmir::kEmblemSx,
             velmir::kEmblemSy);
  savePng(s.get(), file);
}

void writeVelmirCards(const std::vector<Surface>& cards, const std::string& file) {
  // Cards start every 160 pixels from x = 10. The last starts at 1610 on a canvas 1770 wide,
  // leaving 160 for it and the right margin.
  Surface s = makeSurface(11 * 160 + 10, 220);
  Context cr = makeContext(s.get());
  cairo_set_source_rgb(cr.get(), 0.35, 0.37, 0.45);
  cairo_paint(cr.get());
  for (int v = 0; v < 11; ++v) {
    cairo_set_source_surface(cr.get(), cards[v].get(), 10 + 160 * v, 10);
    cairo_paint(cr.get());
  }
  savePng(s.get(), file);
}

// The matching game's backdrop: black with bands of periwinkle.
void zinkoBackground(cairo_t* cr, int w, int h) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  setSource(cr, hex(144, 152, 255));
  // The bands start at y = 40, 200, 360 and so on, each 50 high. They are gathered in one path and
  // filled together; at a height of 784 there are five.
  for (int y = 40; y < h; y += 160) {
    cairo_rectangle(cr, 0, y, w, 50);
  }
  cairo_fill(cr);
}

// All faces at the smallest size the game draws them, 80 pixels, then the back at 80 and 120.
Surface zinkoSheet() {
  const std::vector<Picture> pictures = zinkoPictures();
  // The order of zinkoPictures matters: the sheet of faces comes first and the back second.
  Surface sheet = renderPicture(pictures[0]);
  Surface back = renderPicture(pictures[1]);
  constexpr int kPitch = 86;
  // Nine columns and rows of 86 pixels, with 200 more on the right for the two backs: 974 x 784.
  Surface s = makeSurface(9 * kPitch + 200, 9 * kPitch + 10);
  Context cr = makeContext(s.get());
  zinkoBackground(cr.get(), 9 * kPitch + 200, 9 * kPitch + 10);
  for (int n = 0; n < kZinkoCards; ++n) {
    // A view onto one cell of the sheet, not a copy, so the paint below draws that face without
    // its neighbours. Face 20 is in column 2, row 2.
    Surface cell{cairo_surface_create_for_rectangle(sheet.get(), (n % 9) * kZinkoCell,
                                                    (n / 9) * kZinkoCell, kZinkoCell, kZinkoCell)};
    cairo_save(cr.get());
    // The three transforms act on the cell in reverse order: its centre moves to the origin, it is
    // scaled, then it moves to its place. Face 20 is centred on (217, 217).
    cairo_translate(cr.get(), 45 + (n % 9) * kPitch, 45 + (n / 9) * kPitch);
    cairo_scale(cr.get(), 0.72, 0.72);
    cairo_translate(cr.get(), -kZinkoCell / 2.0, -kZinkoCell / 2.0);
    cairo_set_source_surface(cr.get(), cell.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
    cairo_restore(cr.get());
  }
  placeImage(cr.get(), back.get(), 9 * kPitch + 100, 60, 0, 0.72, 0.72);
  // 1.08 is 1.5 times 0.72, which takes the back from 80 to 120 pixels.
  placeImage(cr.get(), back.get(), 9 * kPitch + 100, 200, 0, 1.08, 1.08);
  return s;
}

}  // namespace

void writePreviews(const std::string& outDir) {
  makeDirectories(outDir);
  const std::vector<Surface> cards = velmirCards();
  writeVelmirBackground(cards, outDir + "/velmir_background.png");
  writeVelmirTable(cards, outDir + "/velmir_table.png");
  writeVelmirStart(cards, outDir + "/velmir_start.png");
  writeVelmirCards(cards, outDir + "/velmir_cards.png");
  Surface sheet = zinkoSheet();
  savePng(sheet.get(), outDir + "/zinko_sheet.png");
  // Must follow the colour save, since it changes the same surface.
  toGreyscale(sheet.get());
  savePng(sheet.get(), outDir + "/zinko_grey.png");
}

}  // namespace art

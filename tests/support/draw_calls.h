/*
 * Lets a test write down a frame's calls by hand and hold them against the recorded ones. Each
 * builder but clearCall starts from withStyle and fills in the fields its kind uses, leaving the
 * others at DrawCall's defaults. expectCalls pairs the two lists by index, asks same about each
 * pair and prints both sides through describe. Except for a clear, same compares the unused fields
 * too, so a recorded call must hold the defaults there.
 */
#pragma once
// Expected drawing calls of a frame, written out from what the screens must draw, and their
// comparison with the calls the headless session recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/testing/session.h"

namespace draw_test {

using platform::testing::DrawCall;
using Kind = DrawCall::Kind;

// The drawing state of one call, as the game chooses it.
struct Style {
  // The defaults are unturned, full size, white and opaque, so a test names only what differs.
  double rot = 0, sx = 1, sy = 1;
  int blend = 3;
  int r = 255, g = 255, b = 255;
  double alpha = 1;
};

inline DrawCall withStyle(Kind kind, const Style& s) {
  DrawCall call;
  call.kind = kind;
  call.style.rotation = s.rot;
  call.style.scaleX = s.sx;
  call.style.scaleY = s.sy;
  call.style.blendMode = s.blend;
  call.style.red = s.r;
  call.style.green = s.g;
  call.style.blue = s.b;
  call.style.alpha = s.alpha;
  return call;
}

inline DrawCall clearCall() {
  // Relies on a default DrawCall being of the clear kind.
  return DrawCall{};
}
inline DrawCall imageCall(const platform::TImage* image, int frame, double x, double y,
                          const Style& s) {
  DrawCall call = withStyle(Kind::kImage, s);
  // Kept as a pointer and compared by address: the test must pass the very image the game draws,
  // not an equal copy.
  call.image = image;
  call.frame = frame;
  call.x = x;
  call.y = y;
  return call;
}
inline DrawCall textCall(std::string text, double x, double y, const Style& s) {
  DrawCall call = withStyle(Kind::kText, s);
  call.text = std::move(text);
  call.x = x;
  call.y = y;
  return call;
}
inline DrawCall rectangleCall(double x, double y, double w, double h, const Style& s) {
  DrawCall call = withStyle(Kind::kRectangle, s);
  call.x = x;
  call.y = y;
  call.width = w;
  call.height = h;
  return call;
}
inline DrawCall polygonCall(std::vector<float> points, const Style& s) {
  DrawCall call = withStyle(Kind::kPolygon, s);
  call.points = std::move(points);
  return call;
}

inline std::string describe(const DrawCall& c) {
  // Indexed by the kind's number, so the order must follow the Kind enum.
  static const char* const kKinds[] = {"clear", "image", "text", "rectangle", "polygon"};
  char buffer[320];
  // A long text is cut to fit the buffer, which shortens only the message, as same works on the
  // fields.
  std::snprintf(buffer, sizeof buffer,
                "%s%s%s at (%.3f, %.3f) size %.2fx%.2f frame %d image %p | rot %.3f scale "
                "%.4fx%.4f blend %d colour %d,%d,%d alpha %.3f",
                kKinds[static_cast<int>(c.kind)], c.text.empty() ? "" : " ", c.text.c_str(), c.x,
                c.y, c.width, c.height, c.frame, static_cast<const void*>(c.image),
                c.style.rotation, c.style.scaleX, c.style.scaleY, c.style.blendMode, c.style.red,
                c.style.green, c.style.blue, c.style.alpha);
  std::string out = buffer;
  // Points are flat x, y pairs. Testing i + 1 skips an odd last value and copes with an empty
  // list.
  for (std::size_t i = 0; i + 1 < c.points.size(); i += 2)
    out += " (" + std::to_string(c.points[i]) + ", " + std::to_string(c.points[i + 1]) + ")";
  return out;
}

// Places within a hundredth of a pixel, turns within a thousandth of a degree: the game computes
// in single precision.
inline bool same(const DrawCall& got, const DrawCall& want) {
  auto near = [](double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; };
  if (got.kind != want.kind) return false;
  // A clear has nothing else to compare, so its style and place are ignored.
  if (want.kind == Kind::kClear) return true;
  const auto &g = got.style, &w = want.style;
  // Turns are compared as plain numbers, so 360 does not match 0.
  if (!near(g.rotation, w.rotation, 1e-3) || !near(g.scaleX, w.scaleX, 1e-4) ||
      !near(g.scaleY, w.scaleY, 1e-4) || g.blendMode != w.blendMode || g.red != w.red ||
      g.green != w.green || g.blue != w.blue || !near(g.alpha, w.alpha, 1e-4))
    return false;
  if (!near(got.x, want.x, 0.01) || !near(got.y, want.y, 0.01)) return false;
  if (got.image != want.image || got.frame != want.frame || got.text != want.text) return false;
  if (!near(got.width, want.width, 0.01) || !near(got.height, want.height, 0.01)) return false;
  // Must come before the loop, which uses the drawn list's size to index the wanted one.
  if (got.points.size() != want.points.size()) return false;
  for (std::size_t i = 0; i < got.points.size(); ++i)
    if (!near(got.points[i], want.points[i], 0.01)) return false;
  return true;
}

// Every call as wanted, in order; the first few differences are told in full.
inline void expectCalls(const std::vector<DrawCall>& got, const std::vector<DrawCall>& want) {
  // One call too many shifts all that follow, so the telling stops after four differences.
  int told = 0;
  const std::size_t n = std::max(got.size(), want.size());
  for (std::size_t i = 0; i < n && told < 4; ++i) {
    const bool haveGot = i < got.size(), haveWant = i < want.size();
    if (haveGot && haveWant && same(got[i], want[i])) continue;
    ++told;
    ADD_FAILURE() << "call " << i << "\n  drawn:  " << (haveGot ? describe(got[i]) : "nothing")
                  << "\n  wanted: " << (haveWant ? describe(want[i]) : "nothing");
  }
  // Checked apart from the loop, which may stop early. With 10 calls drawn and 12 wanted, calls 10
  // and 11 are told as drawn "nothing", then this fails too.
  EXPECT_EQ(got.size(), want.size()) << "number of drawing calls";
}

}  // namespace draw_test

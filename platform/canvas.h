#pragma once
// The drawing state and the drawing operations. The state stays in force until changed.
#include <span>
#include <string_view>

namespace platform {

class TImage;

enum BlendMode : int { kMasked = 1, kSolid = 2, kAlpha = 3, kLight = 4, kShade = 5 };

// A colour, each channel 0-255.
struct Rgb {
  int red = 255, green = 255, blue = 255;
};

// The whole drawing state. Rotation and scale are kept both as chosen and as the one 2x2
// matrix every drawing goes through: a point (u, v) relative to the handle lands at
// (u*ix + v*iy + X, u*jx + v*jy + Y).
struct TCanvas {
  int red = 255, green = 255, blue = 255;
  double alpha = 1.0;
  int blendMode = kMasked;
  double rotation = 0.0, scaleX = 1.0, scaleY = 1.0;
  double ix = 1.0, iy = 0.0, jx = 0.0, jy = 1.0;
  bool operator==(const TCanvas&) const = default;
};

// The current drawing state (read-only: change it with the select operations).
const TCanvas& currentCanvas();

void selectColour(int red, int green, int blue);  // each clamped to 0-255
void selectAlpha(double alpha);                   // clamped to 0-1
void selectBlendMode(int mode);                   // 1-5; others are ignored
void selectRotationAndScale(double degrees, double scaleX, double scaleY);
void selectScale(double scaleX, double scaleY);  // keeps the rotation

// Puts the image's handle on (x, y); the frame is turned and scaled about the handle.
void drawImage(const TImage* image, double x, double y, int frame = 0);
// The text's top-left corner lands on (x, y); glyphs run along the current matrix.
void drawText(std::string_view text, double x, double y);
// Top-left corner on (x, y), width and height before the matrix.
void drawRectangle(double x, double y, double width, double height);
// A filled polygon (a fan from the first point) given as x, y pairs, transformed about the
// window's top-left corner.
void drawPolygon(std::span<const float> points);

// Unscaled size of a text in the built-in 8x16 font.
int textWidth(std::string_view text);
int textHeight();

}  // namespace platform

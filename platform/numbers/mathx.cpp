/*
 * Trigonometry in degrees, with the angle reduced to one turn before it becomes radians, and small
 * integer helpers; nothing here keeps state.
 */
#include "platform/mathx.h"

#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Sine of an angle in degrees, exact at the multiples of 90 degrees.
double sineOf(double degrees) {
  double reduced = std::fmod(degrees, 360.0);
  // fmod keeps the sign of its input: -90 is still -90 here and becomes 270, which returns exactly
  // -1.
  if (reduced < 0) reduced += 360.0;
  if (reduced == 0.0 || reduced == 180.0) return 0.0;
  if (reduced == 90.0) return 1.0;
  if (reduced == 270.0) return -1.0;
  return std::sin(reduced * kRadiansPerDegree);
}

}  // namespace

double degreeSine(double degrees) {
  return sineOf(degrees);
}
double degreeCosine(double degrees) {
  // Cosine is the sine a quarter turn on, so 90 degrees becomes 180 and gives exactly 0.
  return sineOf(degrees + 90.0);
}
double degreeAtan2(double y, double x) {
  return std::atan2(y, x) / kRadiansPerDegree;
}

int integerAbsoluteValue(int value) {
  return value < 0 ? -value : value;
}
int integerSign(int value) {
  return (value > 0) - (value < 0);
}
int integerMaximum(int a, int b) {
  return a > b ? a : b;
}
std::string integerToString(int value) {
  return std::to_string(value);
}

}  // namespace platform

#pragma once
// Degree trigonometry and the small integer helpers the games use.
#include <string>

namespace platform {

double degreeSine(double degrees);
double degreeCosine(double degrees);
// The angle of the point (x, y) seen from the origin, in degrees (-180, 180].
double degreeAtan2(double y, double x);

int integerAbsoluteValue(int value);
int integerSign(int value);
int integerMaximum(int a, int b);
std::string integerToString(int value);

}  // namespace platform

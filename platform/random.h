#pragma once
// The program's one random generator; it starts from the same state in every run.
#include <cstdint>

namespace platform {

void seedRandom(std::int64_t seed);
// Uniform on [smaller, larger) of the two bounds.
double randomReal(double a, double b);
// Uniform over the integers from the smaller to the larger bound, both included.
int randomInteger(int a, int b);

}  // namespace platform

// The headers nearly every test program includes, compiled once for all of them (the build's
// test programs share one precompiled copy; see cmake/testing.cmake). Only the library and
// GoogleTest: nothing of the games or the platform, so that no test leans on an include it
// does not name itself.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

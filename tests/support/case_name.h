#pragma once
// Table-driven tests name each case by its `name` field, in test names and in failure output.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace support {

// The last argument of INSTANTIATE_TEST_SUITE_P for a table whose cases have a `name`: the
// case's name, whatever its type (a std::string or a C string).
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};
inline constexpr CaseName caseName{};

}  // namespace support

// Prints a table case by its name when a check on it fails.
#define PRINT_CASE_BY_NAME(Case)                                   \
  [[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) { \
    *os << c.name;                                                 \
  }

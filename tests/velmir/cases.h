#pragma once
// Table-driven tests name each case by its `name` field, in test names and in failure output.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velmir::test {

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

}  // namespace velmir::test

// Prints a table case by its name when a check on it fails.
#define VELMIR_PRINT_CASE(Case)                                    \
  [[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) { \
    *os << c.name;                                                 \
  }

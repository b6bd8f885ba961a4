#pragma once
// A place in window pixels where a test clicks or looks.

namespace support {

struct Point {
  int x, y;
};

}  // namespace support

#pragma once
// Sounds a headless run played, against those a test worked out: by name, place across the
// window (in the game's pixels, turned into a pan as the platform documents it) and pitch, and
// optionally the frame.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/testing/session.h"

namespace test_support {

struct WantSound {
  std::string name;
  int x;             // the place it happens across the window
  double pitch = 1;  // 1: the sound's own
  int frame = 0;     // 0: any frame
};

// The pan a place across a window `width` wide gives: -1 at the left edge, 1 at the right.
inline double PanOf(int x, int width) {
  return 2.0 * x / width - 1.0;
}

inline void ExpectHeard(const std::vector<platform::testing::HeardSound>& heard,
                        const std::vector<WantSound>& want, int width) {
  auto show = [&] {
    std::string all;
    for (const auto& h : heard)
      all += "  " + h.name + " pan " + std::to_string(h.pan) + " pitch " + std::to_string(h.pitch) +
             " frame " + std::to_string(h.frame) + "\n";
    return all;
  };
  ASSERT_EQ(heard.size(), want.size()) << "heard:\n" << show();
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "sound " << i << " (" << want[i].name << ")");
    EXPECT_EQ(heard[i].name, want[i].name);
    EXPECT_NEAR(heard[i].pan, PanOf(want[i].x, width), 1e-9) << "from x " << want[i].x;
    EXPECT_NEAR(heard[i].pitch, want[i].pitch, 1e-9);
    if (want[i].frame != 0) EXPECT_EQ(heard[i].frame, want[i].frame);
  }
}

}  // namespace test_support

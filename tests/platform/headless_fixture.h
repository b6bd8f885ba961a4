#pragma once
// A headless session with a small window, for drawing and input tests of the platform.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/testing/session.h"

namespace platform_test {

struct Rgb {
  int r, g, b;
};

class HeadlessTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96, kHeight = 64;

  void SetUp() override {
    session_ = std::make_unique<platform::testing::HeadlessSession>();
    platform::openGraphicsWindow(kWidth, kHeight, 0, 60, 0);
  }
  void TearDown() override { session_.reset(); }

  platform::testing::Frame frame() { return session_->readCurrentFrame(); }

  // Expects the pixel at (x, y) of the frame being drawn to be the colour, within a few levels.
  static void expectPixel(const platform::testing::Frame& f, int x, int y, Rgb want,
                          int tolerance = 3) {
    auto p = f.at(x, y);
    EXPECT_NEAR(p.r, want.r, tolerance) << "red at " << x << "," << y;
    EXPECT_NEAR(p.g, want.g, tolerance) << "green at " << x << "," << y;
    EXPECT_NEAR(p.b, want.b, tolerance) << "blue at " << x << "," << y;
  }

  std::unique_ptr<platform::testing::HeadlessSession> session_;
};

// Writes a small PNG for loader tests; channels 3 (RGB) or 4 (RGBA).
inline std::string writeTestPng(const std::string& name, int width, int height, int channels,
                                const std::vector<unsigned char>& pixels) {
  // Named after the test as well: tests run in parallel processes.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string file = std::string(test->test_suite_name()) + "." + test->name() + "." + name;
  std::replace(file.begin(), file.end(), '/', '_');  // parameterised tests have it in their names
  std::string path = std::string(TEST_OUTPUT_DIR) + "/" + file;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr), 0);
  return path;
}

}  // namespace platform_test

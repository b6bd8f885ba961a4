// Which window system runs, as every part of the platform that depends on it is told.
#include "platform/session/window_system.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "platform/testing/session.h"

namespace platform::detail {

void PrintTo(WindowSystem system, std::ostream* out) {
  static constexpr const char* kNames[] = {"none", "X11", "Wayland", "offscreen", "other"};
  *out << kNames[static_cast<int>(system)];
}

}  // namespace platform::detail

namespace {

using platform::detail::WindowSystem;

struct DriverCase {
  const char* driver;  // SDL's name for its video driver; nullptr for none started
  WindowSystem system;
};

class WindowSystemOfDriverTest : public ::testing::TestWithParam<DriverCase> {};

TEST_P(WindowSystemOfDriverTest, NamesTheWindowSystem) {
  const char* driver = GetParam().driver;
  EXPECT_EQ(platform::detail::windowSystemOfDriver(driver), GetParam().system)
      << "driver " << (driver ? driver : "(none)");
}

// Drivers that draw where nobody sees it all count as offscreen: no window of a player's may
// open on them; a driver of SDL's the platform has no use of its own for is another system,
// neither X11 nor Wayland (whose windows are told no place).
INSTANTIATE_TEST_SUITE_P(Drivers, WindowSystemOfDriverTest,
                         ::testing::Values(DriverCase{nullptr, WindowSystem::kNone},
                                           DriverCase{"x11", WindowSystem::kX11},
                                           DriverCase{"wayland", WindowSystem::kWayland},
                                           DriverCase{"offscreen", WindowSystem::kOffscreen},
                                           DriverCase{"dummy", WindowSystem::kOffscreen},
                                           DriverCase{"evdev", WindowSystem::kOffscreen},
                                           DriverCase{"kmsdrm", WindowSystem::kOther},
                                           DriverCase{"x11-like", WindowSystem::kOther},
                                           DriverCase{"", WindowSystem::kOther}),
                         [](const ::testing::TestParamInfo<DriverCase>& info) {
                           std::string name = info.param.driver ? info.param.driver : "none";
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name.empty() ? std::string("empty") : name;
                         });

// The session's window is drawn offscreen, and that is what the running platform says.
TEST(WindowSystemTest, ASessionRunsOffscreen) {
  platform::testing::HeadlessSession session;
  EXPECT_EQ(platform::detail::windowSystem(), WindowSystem::kOffscreen);
}

}  // namespace

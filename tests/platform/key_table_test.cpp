// The one table between SDL's key codes and the games' virtual-key codes, read both ways: what a
// pressed key reads as, and which key the headless session types for a code.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/frame/state.h"
#include "platform/input.h"
#include "tests/support/case_name.h"

namespace {

using platform::detail::sdlKeyOf;
using platform::detail::virtualKeyOf;

struct KeyCase {
  std::string name;
  SDL_Keycode sdl;
  int virtualKey;
};

// Virtual-key codes as the games know them: letters and digits by their capital character,
// F1 at 112, Escape 27, the arrows 37 to 40, Ctrl 17, Page Up 33, Page Down 34.
const KeyCase kKeys[] = {
    {"A", SDLK_a, 'A'},           {"M", SDLK_m, 'M'},          {"Z", SDLK_z, 'Z'},
    {"Digit0", SDLK_0, '0'},      {"Digit4", SDLK_4, '4'},     {"Digit9", SDLK_9, '9'},
    {"F1", SDLK_F1, 112},         {"F12", SDLK_F12, 123},      {"Backspace", SDLK_BACKSPACE, 8},
    {"Tab", SDLK_TAB, 9},         {"Enter", SDLK_RETURN, 13},  {"Escape", SDLK_ESCAPE, 27},
    {"Space", SDLK_SPACE, 32},    {"Left", SDLK_LEFT, 37},     {"Up", SDLK_UP, 38},
    {"Right", SDLK_RIGHT, 39},    {"Down", SDLK_DOWN, 40},     {"Delete", SDLK_DELETE, 46},
    {"LeftCtrl", SDLK_LCTRL, 17}, {"PageUp", SDLK_PAGEUP, 33}, {"PageDown", SDLK_PAGEDOWN, 34},
};

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, ReadsAsItsCodeAndIsTypedForIt) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(virtualKeyOf(c.sdl), c.virtualKey);
  EXPECT_EQ(sdlKeyOf(c.virtualKey), c.sdl);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::ValuesIn(kKeys), support::caseName);

TEST(KeyTableEdges, EitherCtrlReadsAsCtrlAndTheLeftOneIsTyped) {
  EXPECT_EQ(virtualKeyOf(SDLK_RCTRL), 17);
  EXPECT_EQ(sdlKeyOf(17), SDLK_LCTRL);
}

TEST(KeyTableEdges, KeysOutsideTheTableReadAsNothing) {
  for (SDL_Keycode key : {SDLK_UNKNOWN, SDLK_F13, SDLK_KP_ENTER, SDLK_LSHIFT, SDLK_BACKQUOTE,
                          SDLK_LEFTBRACKET, SDLK_SLASH, SDLK_HOME})
    EXPECT_EQ(virtualKeyOf(key), 0) << SDL_GetKeyName(key);
  for (int code : {0, 'A' - 1, 'Z' + 1, '0' - 1, '9' + 1, 111, 124, 16, 35, 41, 255, -1})
    EXPECT_EQ(sdlKeyOf(code), SDLK_UNKNOWN) << code;
}

// Every code the session can type reads back as itself.
TEST(KeyTableEdges, EveryTypedCodeReadsBackAsItself) {
  int typed = 0;
  for (int code = 0; code < 256; ++code) {
    const SDL_Keycode key = sdlKeyOf(code);
    if (key == SDLK_UNKNOWN) continue;
    ++typed;
    EXPECT_EQ(virtualKeyOf(key), code) << code;
  }
  EXPECT_EQ(typed, 26 + 10 + 12 + 13);
}

}  // namespace

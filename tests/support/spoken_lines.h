#pragma once
// What a headless run said, written the way the tests expect it and shown in a failure.
#include <string>
#include <vector>

#include "platform/speech.h"
#include "platform/testing/session.h"

namespace support {

inline platform::testing::SpokenLine event(const std::string& text) {
  return {text, platform::SpeechKind::kEvent};
}
inline platform::testing::SpokenLine focus(const std::string& text) {
  return {text, platform::SpeechKind::kFocus};
}

// One line a spoken line, with its kind, for a failure's message.
inline std::string shown(const std::vector<platform::testing::SpokenLine>& lines) {
  std::string text;
  for (const platform::testing::SpokenLine& line : lines)
    text += std::string(line.kind == platform::SpeechKind::kFocus ? "  focus: " : "  event: ") +
            line.text + "\n";
  return text;
}

// A test fixture that starts with speech on and nothing left of what was said before it, and
// turns speech off at its end: the headless tests of what a game says, over their own fixture.
template <typename Base>
class WithSpeech : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    platform::testing::takeSpoken();
    platform::setSpeechOn(true);
  }
  void TearDown() override {
    platform::setSpeechOn(false);
    Base::TearDown();
  }
};

}  // namespace support

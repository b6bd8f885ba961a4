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

}  // namespace support

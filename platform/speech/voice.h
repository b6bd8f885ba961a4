#pragma once
// A voice of the program's own in place of the speech service, such as a test's: while one is
// given, every line said goes to it, and neither the speech service, the session bus nor the
// desktop's screen-reader flag is asked anything.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <string_view>

#include "platform/speech.h"

namespace platform::detail {

class Voice {
 public:
  virtual ~Voice() = default;
  virtual void say(std::string_view text, SpeechKind kind) = 0;
  // What is being said stops, and what waits to be said goes.
  virtual void hush() = 0;
  // Nothing is being said.
  virtual bool done() const = 0;
};

// The voice lines go to from now on; nullptr for the speech service. The state's reset puts the
// speech service back.
void useVoice(Voice* voice);

}  // namespace platform::detail

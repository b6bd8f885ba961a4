// The speech process alone, for the tests: the games start their own program with the same
// hidden argument.
#include "platform/speech/speech_process.h"

int main(int argc, char** argv) {
  platform::detail::runSpeechProcessIfAsked(argc, argv);
  return 2;  // started without the argument
}

#pragma once
// The speech room's state and what it offers the other rooms: speech chosen at the start, the
// platform's speech keys, help read out and speech hushed.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
struct HelpPage;
}

namespace platform::detail {

class ScreenReaderFlag;

class Voice;

// Speech (see speech.h). Lines go to the service through a sender of the program's own, made as
// speech is first turned on, or to a voice of the program's own (see speech/voice.h).
struct SpeechState {
  bool on = false;
  // Until the first question, the start's choice is not made: the kept choice needs the game's
  // id, and the desktop's flag is still being read.
  bool settled = true;
  std::optional<bool> option;  // --speech or --no-speech
  std::shared_ptr<ScreenReaderFlag> desktopFlag;
  std::chrono::steady_clock::time_point flagDeadline{};
  int rate = 0;                    // kept with the choice; 0 the service's own
  bool ctrlAlone = false;          // Ctrl is down and no other key or button came since
  int hushes = 0;                  // times what was being said was stopped
  std::vector<std::string> heard;  // the last event lines said, oldest first, for R
  std::size_t repeatBack = 0;      // how far back R went since the last event line
  Voice* voice = nullptr;          // the program's own voice; none for the speech service
};

// Speech: the choice made as the program starts (options now; the kept choice and the desktop's
// flag at the first question), Ctrl+S, and help read out as it opens.
void startSpeech(int argc, char** argv);
void toggleSpeech();
void readHelpAloud(const HelpPage& page);
// The platform's speech keys, by virtual key code, before the game sees them: Ctrl+S, and with
// speech on R (the last event line again, and the ones before it), Page Up and Page Down (speech
// faster and slower) and Ctrl alone (pressed and let go with nothing between: stops speech).
// True when the key was the platform's. Any other key or button makes a Ctrl held no Ctrl alone.
inline constexpr int kVirtualControl = 17;
inline constexpr int kVirtualPageUp = 33;
inline constexpr int kVirtualPageDown = 34;
bool speechKeyDown(int code, bool ctrl);
void speechKeyUp(int code);
void notCtrlAlone();
// Stops what is being said and drops what waits to be said (help closing).
void hushSpeech();

}  // namespace platform::detail

#pragma once
// Whether a run speaks: the player's options, the choice kept from Ctrl+S in an earlier run, and
// the desktop's screen-reader flag, in that order.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <optional>
#include <string>
#include <string_view>

namespace platform::detail {

// --speech or --no-speech, the last given winning; nothing without either.
std::optional<bool> speechOption(int argc, char** argv);

// The first option that says something wins: the command line's, then the kept choice, then the
// desktop's flag; off when none does.
bool decideSpeech(std::optional<bool> option, std::optional<bool> kept,
                  std::optional<bool> desktopFlag);

// The kept choice: the word "on" or "off" on a line of its own in $XDG_STATE_HOME/<id>/speech,
// beside the window's state, and after it the speech rate chosen ("rate 20", -100 to 100 in
// steps of kRateStep) when it is not the service's own. Empty without an id or a home.
inline constexpr int kRateStep = 10;
inline constexpr int kFastestRate = 100;
inline constexpr int kSlowestRate = -100;
std::string speechChoicePath(const std::string& appId);
std::optional<bool> parseSpeechChoice(std::string_view text);
// The rate of a well-formed kept text; 0 (the service's own) when it names none.
std::optional<int> parseSpeechRate(std::string_view text);
// Nothing when the file is missing, unreadable or holds anything else.
std::optional<bool> loadSpeechChoice(const std::string& path);
int loadSpeechRate(const std::string& path);
// Written whole or not at all (a new file renamed over the old one).
bool saveSpeechChoice(const std::string& path, bool on, int rate = 0);

}  // namespace platform::detail

#pragma once
// Whether a run plays sound: the player's options, then the choice kept from M in an earlier
// run; on when neither says.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <optional>
#include <string>
#include <string_view>

namespace platform::detail {

// --sound or --no-sound, the last given winning; nothing without either.
std::optional<bool> soundOption(int argc, char** argv);
bool decideSound(std::optional<bool> option, std::optional<bool> kept);

// The kept choice: the word "on" or "off" on a line of its own in $XDG_STATE_HOME/<id>/sound,
// beside the speech choice. Empty without an id or a home.
std::string soundChoicePath(const std::string& appId);
std::optional<bool> parseSoundChoice(std::string_view text);
// Nothing when the file is missing, unreadable, too large or holds anything else.
std::optional<bool> loadSoundChoice(const std::string& path);
// Written whole or not at all (a new file renamed over the old one).
bool saveSoundChoice(const std::string& path, bool on);

}  // namespace platform::detail

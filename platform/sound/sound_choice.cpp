/*
 * Turns the command line and a small kept file into one answer on sound: each source gives yes, no
 * or nothing, and decideSound ranks them.
 */
#include "platform/sound/sound_choice.h"

#include <cstring>
#include <filesystem>

#include "platform/files/window_state.h"

namespace platform::detail {

namespace {

constexpr std::size_t kLargestFile = 64;

}  // namespace

std::optional<bool> soundOption(int argc, char** argv) {
  std::optional<bool> chosen;
  for (int i = 1; i < argc; ++i) {
    if (!argv[i]) continue;
    if (std::strcmp(argv[i], "--sound") == 0) chosen = true;
    if (std::strcmp(argv[i], "--no-sound") == 0) chosen = false;
  }
  return chosen;
}

bool decideSound(std::optional<bool> option, std::optional<bool> kept) {
  // Tests whether an option was given, not its value, so --no-sound beats a kept "on".
  if (option) return *option;
  return kept.value_or(true);
}

std::string soundChoicePath(const std::string& appId) {
  // Beside the window's own file, under the same rules for the id and the folder.
  const std::string window = placementPath(appId);
  // Without this check an empty path would become the relative "sound", a file in the working
  // folder.
  if (window.empty()) return {};
  return (std::filesystem::path(window).parent_path() / "sound").string();
}

// The match is exact, newline included: a bare "on" gives nothing, which decideSound treats like
// no kept choice.
std::optional<bool> parseSoundChoice(std::string_view text) {
  if (text == "on\n") return true;
  if (text == "off\n") return false;
  return std::nullopt;
}

std::optional<bool> loadSoundChoice(const std::string& path) {
  const std::optional<std::string> text = loadKeptText(path, kLargestFile);
  if (!text) return std::nullopt;
  return parseSoundChoice(*text);
}

bool saveSoundChoice(const std::string& path, bool on) {
  return saveKeptText(path, on ? "on\n" : "off\n", "the choice of sound");
}

}  // namespace platform::detail

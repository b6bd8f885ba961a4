#include "platform/detail/speech_choice.h"

#include <cstring>
#include <filesystem>

#include "platform/detail/window_state.h"

namespace platform::detail {

namespace {

constexpr std::size_t kLargestFile = 64;

}  // namespace

std::optional<bool> speechOption(int argc, char** argv) {
  std::optional<bool> chosen;
  for (int i = 1; i < argc; ++i) {
    if (!argv[i]) continue;
    if (std::strcmp(argv[i], "--speech") == 0) chosen = true;
    if (std::strcmp(argv[i], "--no-speech") == 0) chosen = false;
  }
  return chosen;
}

bool decideSpeech(std::optional<bool> option, std::optional<bool> kept,
                  std::optional<bool> desktopFlag) {
  if (option) return *option;
  if (kept) return *kept;
  return desktopFlag.value_or(false);
}

std::string speechChoicePath(const std::string& appId) {
  // Beside the window's own file, under the same rules for the id and the folder.
  const std::string window = placementPath(appId);
  if (window.empty()) return {};
  return (std::filesystem::path(window).parent_path() / "speech").string();
}

std::optional<bool> parseSpeechChoice(std::string_view text) {
  if (text == "on\n") return true;
  if (text == "off\n") return false;
  return std::nullopt;
}

std::optional<bool> loadSpeechChoice(const std::string& path) {
  const std::optional<std::string> text = loadKeptText(path, kLargestFile);
  if (!text) return std::nullopt;
  return parseSpeechChoice(*text);
}

bool saveSpeechChoice(const std::string& path, bool on) {
  return saveKeptText(path, on ? "on\n" : "off\n", "the choice of speech");
}

}  // namespace platform::detail

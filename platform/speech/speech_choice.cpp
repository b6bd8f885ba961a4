/*
 * Settles whether speech is on from three optional answers, and keeps one such answer with a rate
 * in a small text file. Both loaders take the file apart the same way: choiceLine strips the first
 * line, then rateLine judges what is left. A text that fails either half gives no choice and a
 * rate of 0, so a damaged file never counts in part.
 */
#include "platform/speech/speech_choice.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/files/window_state.h"

namespace platform::detail {

namespace {

// The longest text saved with a rate in range, "off\nrate -100\n", has 14 bytes.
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
  // An option holding false is still an answer: --no-speech beats a kept "on".
  if (option) return *option;
  if (kept) return *kept;
  return desktopFlag.value_or(false);
}

std::string speechChoicePath(const std::string& appId) {
  // Beside the window's own file, under the same rules for the id and the folder.
  const std::string window = placementPath(appId);
  // Without this an empty path would turn into plain "speech", a file in the current folder.
  if (window.empty()) return {};
  return (std::filesystem::path(window).parent_path() / "speech").string();
}

namespace {

// The choice's line, and the rest after it: nothing, or one line "rate N".
std::optional<bool> choiceLine(std::string_view& text) {
  for (auto [word, on] : {std::pair<std::string_view, bool>{"on\n", true}, {"off\n", false}}) {
    if (text.substr(0, word.size()) == word) {
      text.remove_prefix(word.size());
      return on;
    }
  }
  return std::nullopt;
}

std::optional<int> rateLine(std::string_view text) {
  if (text.empty()) return 0;
  constexpr std::string_view kWord = "rate ";
  if (text.substr(0, kWord.size()) != kWord || text.back() != '\n') return std::nullopt;
  text.remove_prefix(kWord.size());
  text.remove_suffix(1);
  int rate = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, rate);
  if (error != std::errc() || at != end || text.empty() || text[0] == '+') return std::nullopt;
  // With steps of 10, 25 leaves 5 and is refused, while -30 leaves 0 and passes.
  if (rate < kSlowestRate || rate > kFastestRate || rate % kRateStep != 0) return std::nullopt;
  return rate;
}

}  // namespace

std::optional<bool> parseSpeechChoice(std::string_view text) {
  const std::optional<bool> on = choiceLine(text);
  // choiceLine has already moved text past the first line. The second test asks whether a rate
  // could be read, not its value, so 0 passes.
  if (!on || !rateLine(text)) return std::nullopt;
  return on;
}

std::optional<int> parseSpeechRate(std::string_view text) {
  if (!choiceLine(text)) return std::nullopt;
  return rateLine(text);
}

std::optional<bool> loadSpeechChoice(const std::string& path) {
  const std::optional<std::string> text = loadKeptText(path, kLargestFile);
  if (!text) return std::nullopt;
  return parseSpeechChoice(*text);
}

int loadSpeechRate(const std::string& path) {
  const std::optional<std::string> text = loadKeptText(path, kLargestFile);
  return text ? parseSpeechRate(*text).value_or(0) : 0;
}

bool saveSpeechChoice(const std::string& path, bool on, int rate) {
  std::string text = on ? "on\n" : "off\n";
  // A rate of 0 needs no line, since rateLine reads an empty rest as 0.
  if (rate != 0) text += "rate " + std::to_string(rate) + "\n";
  return saveKeptText(path, text, "the choice of speech");
}

}  // namespace platform::detail

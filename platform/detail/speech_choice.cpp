/*
 * Settles whether a run speaks and keeps the choice in a small file between runs. Throughout, an
 * empty optional means that a source says nothing, while false is a firm no that stops the search.
 * Loading accepts just the exact texts that saving writes. Saving goes through a new file that is
 * renamed over the old one.
 */
#include "platform/detail/speech_choice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/detail/file_replacement.h"
#include "platform/detail/window_state.h"

namespace platform::detail {

namespace {

constexpr std::size_t kLargestFile = 64;

// The folder and those above it that are missing, private to the player like the window's.
bool makeFolders(const std::filesystem::path& folder) {
  std::filesystem::path built;
  for (const std::filesystem::path& part : folder) {
    built /= part;
    // Folders already there fail with EEXIST, which is fine. So does a plain file in the way,
    // hence the check at the end.
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool writeAll(int fd, std::string_view text) {
  for (std::size_t put = 0; put < text.size();) {
    const ssize_t wrote = ::write(fd, text.data() + put, text.size() - put);
    // write may take part of the text, and the loop goes on from there. Zero counts as failure, or
    // the loop might not end.
    if (wrote <= 0) return false;
    put += static_cast<std::size_t>(wrote);
  }
  return true;
}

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
  if (path.empty()) return std::nullopt;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  // One byte over the limit, so that a longer file shows as 65 bytes read and is refused, not
  // judged by its beginning.
  char bytes[kLargestFile + 1];
  const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed || got > kLargestFile) return std::nullopt;
  return parseSpeechChoice(std::string_view(bytes, got));
}

bool saveSpeechChoice(const std::string& path, bool on) {
  if (path.empty()) return false;
  const std::string target = followLinks(path);
  if (target.empty() || !makeFolders(std::filesystem::path(target).parent_path())) return false;
  removeLeftovers(target);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  // The rename would replace a device or pipe with a plain file.
  if (exists && !S_ISREG(old.st_mode)) return false;
  std::string created;
  const int fd = createReplacement(target, exists ? &old : nullptr, created);
  if (fd < 0) return false;
  // Flushed before the rename, so that a crash cannot leave the final name on contents that never
  // reached the disk.
  bool done = writeAll(fd, on ? "on\n" : "off\n") && ::fsync(fd) == 0;
  // close stands first so that it runs even when writing failed.
  done = ::close(fd) == 0 && done;
  done = done && ::rename(created.c_str(), target.c_str()) == 0;
  if (!done) {
    ::unlink(created.c_str());
    return false;
  }
  syncFolderOf(target);
  return true;
}

}  // namespace platform::detail

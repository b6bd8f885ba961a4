#include "platform/files/window_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/files/file_access.h"
#include "platform/files/file_replacement.h"

namespace platform::detail {

namespace {

// A file larger than this is not one the program wrote.
constexpr std::size_t kLargestFile = 4096;
// How much of a window must lie on a desktop for its place to be kept.
constexpr int kReachable = 48;

std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const std::size_t end = line.find(' ');
    words.push_back(line.substr(0, end));
    if (end == std::string_view::npos) break;
    line.remove_prefix(end + 1);
  }
  return words;
}

bool readInteger(std::string_view word, int& value) {
  if (word.empty() || word.size() > 7) return false;  // no window is a million pixels across
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  return error == std::errc() && stop == end;
}

bool readYesNo(std::string_view word, bool& value) {
  if (word != "yes" && word != "no") return false;
  value = word == "yes";
  return true;
}

// A name a later version may add: lower-case words joined by hyphens.
bool isKeyName(std::string_view word) {
  return !word.empty() && word.front() != '-' && std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || c == '-';
  });
}

bool fitsFolderName(const std::string& id) {
  if (id.empty() || id.size() > 200 || id.front() == '.') return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
  });
}

// Makes the folder and those above it that are missing, private to the player as the state
// folders should be. Whether the folder may be used is judged after (see judgeKeptFolder).
bool makeFolders(const std::filesystem::path& folder) {
  std::filesystem::path built;
  for (const std::filesystem::path& part : folder) {
    built /= part;
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether the folder of a kept file may hold it: only the player's own folder, no link, that
// no one else may write, as zinko's launcher asks of its data folder. In a folder anyone may
// write (a state home in /tmp), another user could have put a folder or a link of that name
// there first, to have the game read and replace files of their choosing. `refusal` says why
// when the folder is there and may not be used; a folder that cannot be had is passed over
// quietly.
struct FolderJudgement {
  bool usable = false;
  std::string refusal;
};

FolderJudgement judgeKeptFolder(const std::filesystem::path& folder, bool make) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) {
    if (errno != ENOENT || !make || !makeFolders(folder) || ::lstat(folder.c_str(), &info) != 0)
      return {};
  }
  if (S_ISLNK(info.st_mode)) return {false, "its folder " + folder.string() + " is a link"};
  if (!S_ISDIR(info.st_mode)) return {};
  if (info.st_uid != ::geteuid())
    return {false, "its folder " + folder.string() + " belongs to someone else"};
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return {false, "others may write in its folder " + folder.string()};
  return {true, {}};
}

}  // namespace

std::string formatPlacement(const WindowPlacement& placement) {
  std::string text =
      "size " + std::to_string(placement.width) + " " + std::to_string(placement.height) + "\n";
  if (placement.hasPosition)
    text += "position " + std::to_string(placement.x) + " " + std::to_string(placement.y) + "\n";
  text += std::string("maximised ") + (placement.maximised ? "yes" : "no") + "\n";
  text += std::string("full-screen ") + (placement.fullScreen ? "yes" : "no") + "\n";
  return text;
}

std::optional<WindowPlacement> parsePlacement(std::string_view text) {
  WindowPlacement placement;
  bool sized = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short as it was written
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const std::vector<std::string_view> words = wordsOf(line);
    if (words.empty() || !isKeyName(words[0])) return std::nullopt;
    const std::string_view key = words[0];
    bool read = true;
    if (key == "size") {
      read = words.size() == 3 && readInteger(words[1], placement.width) &&
             readInteger(words[2], placement.height) && placement.width > 0 && placement.height > 0;
      sized = true;
    } else if (key == "position") {
      read = words.size() == 3 && readInteger(words[1], placement.x) &&
             readInteger(words[2], placement.y);
      placement.hasPosition = true;
    } else if (key == "maximised") {
      read = words.size() == 2 && readYesNo(words[1], placement.maximised);
    } else if (key == "full-screen") {
      read = words.size() == 2 && readYesNo(words[1], placement.fullScreen);
    }
    if (!read) return std::nullopt;
  }
  if (!sized) return std::nullopt;
  return placement;
}

std::string placementPath(const std::string& appId) {
  if (!fitsFolderName(appId)) return {};
  std::filesystem::path base;
  // A relative XDG_STATE_HOME is not to be used; the default takes its place.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') {
    base = state;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    base = std::filesystem::path(home) / ".local" / "state";
  } else {
    return {};
  }
  return (base / appId / "window").string();
}

std::optional<std::string> loadKeptText(const std::string& path, std::size_t largest) {
  if (path.empty() || !judgeKeptFolder(std::filesystem::path(path).parent_path(), false).usable)
    return std::nullopt;
  std::string why;
  const int fd = openJudged(lookUp(path), O_RDONLY, why);
  if (fd < 0) return std::nullopt;
  std::string text(largest + 1, '\0');
  std::size_t got = 0;
  bool failed = false;
  while (got < text.size()) {
    const ssize_t read = ::read(fd, text.data() + got, text.size() - got);
    if (read < 0 && errno == EINTR) continue;
    failed = read < 0;
    if (read <= 0) break;
    got += static_cast<std::size_t>(read);
  }
  ::close(fd);
  if (failed || got > largest) return std::nullopt;
  text.resize(got);
  return text;
}

bool saveKeptText(const std::string& path, const std::string& text, const char* what) {
  if (path.empty()) return false;
  const auto refuse = [&](const std::string& why) {
    std::fprintf(stderr, "%s was not kept in %s: %s\n", what, path.c_str(), why.c_str());
    return false;
  };
  // A folder that cannot be had is passed over quietly; one that is not the player's alone is
  // left as it is, and the player hears why nothing was kept.
  const FolderJudgement folder = judgeKeptFolder(std::filesystem::path(path).parent_path(), true);
  if (!folder.refusal.empty()) return refuse(folder.refusal);
  if (!folder.usable) return false;
  const FileLookup found = lookUp(path);
  // Another user's link, a loop of links, or a pipe or device in the file's place is left as
  // it is.
  if (!found.refusal.empty()) return refuse(found.refusal);
  if (found.exists && !S_ISREG(found.info.st_mode))
    return refuse(S_ISDIR(found.info.st_mode) ? errorText(EISDIR) : kNotRegular);
  const std::string& target = found.target;
  // The player's own link may lead elsewhere: the folders on its way are made as ever.
  if (!makeFolders(std::filesystem::path(target).parent_path())) return false;
  removeLeftovers(target);
  std::string created;
  const int fd = createReplacement(target, found.exists ? &found.info : nullptr, created);
  if (fd < 0) return false;
  // Renamed while the new file is still open and so locked: no cleaner takes it before.
  bool done = writeAllAt(fd, text.data(), text.size(), 0) && ::fsync(fd) == 0 &&
              ::rename(created.c_str(), target.c_str()) == 0;
  if (!done) ::unlink(created.c_str());
  done = ::close(fd) == 0 && done;
  if (done) syncFolderOf(target);
  return done;
}

std::optional<WindowPlacement> loadPlacement(const std::string& path) {
  const std::optional<std::string> text = loadKeptText(path, kLargestFile);
  if (!text) return std::nullopt;
  return parsePlacement(*text);
}

bool savePlacement(const std::string& path, const WindowPlacement& placement) {
  return saveKeptText(path, formatPlacement(placement), "the window's place");
}

WindowPlacement boundPlacement(WindowPlacement placement, int ownWidth, int ownHeight,
                               const std::vector<Rectangle>& desktops) {
  placement.width = std::max(placement.width, std::max(ownWidth / 4, 1));
  placement.height = std::max(placement.height, std::max(ownHeight / 4, 1));
  if (!desktops.empty()) {
    placement.width = std::min(placement.width, std::max(desktops[0].width, 1));
    placement.height = std::min(placement.height, std::max(desktops[0].height, 1));
  }
  if (placement.hasPosition) {
    const auto reachable = [&](const Rectangle& d) {
      return placement.y >= d.y && placement.y <= d.y + d.height - kReachable &&
             placement.x + placement.width >= d.x + kReachable &&
             placement.x <= d.x + d.width - kReachable;
    };
    placement.hasPosition = std::any_of(desktops.begin(), desktops.end(), reachable);
    if (!placement.hasPosition) placement.x = placement.y = 0;
  }
  return placement;
}

}  // namespace platform::detail

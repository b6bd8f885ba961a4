#include "platform/detail/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <filesystem>
#include <string_view>

namespace platform::detail {

namespace {

constexpr std::string_view kNewSuffix = ".new";

// ".<name>.<pid>.<serial>.new": hidden, and naming the process that writes it.
std::string replacementName(const std::string& name, long pid, unsigned serial) {
  return "." + name + "." + std::to_string(pid) + "." + std::to_string(serial) +
         std::string(kNewSuffix);
}

// The process a replacement's name gives, or 0 when the name is not one of `name`'s.
pid_t writerOf(std::string_view entry, const std::string& name) {
  const std::string prefix = "." + name + ".";
  if (!entry.starts_with(prefix) || !entry.ends_with(kNewSuffix)) return 0;
  entry.remove_prefix(prefix.size());
  entry.remove_suffix(kNewSuffix.size());
  const std::size_t dot = entry.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == entry.size()) return 0;
  long long pid = 0;
  const auto [end, error] = std::from_chars(entry.data(), entry.data() + dot, pid);
  if (error != std::errc{} || end != entry.data() + dot || pid <= 0 || pid > INT_MAX) return 0;
  for (const char c : entry.substr(dot + 1))
    if (c < '0' || c > '9') return 0;
  return static_cast<pid_t>(pid);
}

std::string folderOf(const std::string& file) {
  const std::string folder = std::filesystem::path(file).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Gives the new file the old one's owner, group and mode, and checks that they held: the system
// may drop a set-group-id bit for a group the writer is not in.
bool carryOver(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  const uid_t owner = now.st_uid == old.st_uid ? static_cast<uid_t>(-1) : old.st_uid;
  const gid_t group = now.st_gid == old.st_gid ? static_cast<gid_t>(-1) : old.st_gid;
  if ((owner != static_cast<uid_t>(-1) || group != static_cast<gid_t>(-1)) &&
      ::fchown(fd, owner, group) != 0)
    return false;
  // After the owner: a change of owner clears the set-id bits.
  if (::fchmod(fd, old.st_mode & 07777) != 0 || ::fstat(fd, &now) != 0) return false;
  return now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
         (now.st_mode & 07777) == (old.st_mode & 07777);
}

}  // namespace

std::string followLinks(const std::string& path) {
  std::filesystem::path current = path;
  for (int hop = 0; hop < 40; ++hop) {  // the system's own limit on links in a row
    std::error_code error;
    if (!std::filesystem::is_symlink(current, error)) return current.string();
    const std::filesystem::path target = std::filesystem::read_symlink(current, error);
    if (error) return current.string();
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return {};
}

int createReplacement(const std::string& target, const struct stat* old, std::string& created) {
  static unsigned serial = 0;
  const std::filesystem::path place(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate =
        (place.parent_path() / replacementName(place.filename().string(), ::getpid(), serial++))
            .string();
    // Open to nobody else until it has the old file's mode.
    const int fd =
        ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old ? 0600 : 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    if (old && !carryOver(fd, *old)) {
      ::close(fd);
      ::unlink(candidate.c_str());
      return -1;
    }
    created = candidate;
    return fd;
  }
  return -1;
}

void removeLeftovers(const std::string& target) {
  const std::string name = std::filesystem::path(target).filename().string();
  DIR* folder = ::opendir(folderOf(target).c_str());
  if (!folder) return;
  while (const dirent* entry = ::readdir(folder)) {
    const pid_t writer = writerOf(entry->d_name, name);
    // Only a process that is gone: one we may not signal still runs.
    if (writer > 0 && ::kill(writer, 0) != 0 && errno == ESRCH)
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
  }
  ::closedir(folder);
}

bool copyInPlace(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // No O_CREAT: the file is there, and a shared folder may refuse creating what another owns.
  const int out = ::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  bool done = out >= 0;
  char buffer[4096];
  while (done) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got <= 0) {
      done = got == 0;
      break;
    }
    for (ssize_t put = 0; done && put < got;) {
      const ssize_t wrote = ::write(out, buffer + put, got - put);
      done = wrote > 0;
      put += wrote;
    }
  }
  done = done && ::fsync(out) == 0;
  int error = errno;
  ::close(in);
  if (out >= 0 && ::close(out) != 0 && done) {
    error = errno;
    done = false;
  }
  errno = error;
  return done;
}

void syncFolderOf(const std::string& file) {
  // The new file itself is on disk already, so a folder that cannot be synced is left to the
  // system.
  const int fd = ::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace platform::detail

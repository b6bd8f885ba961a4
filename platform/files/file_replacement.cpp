#include "platform/files/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <filesystem>
#include <string_view>

#include "platform/files/file_access.h"

namespace platform::detail {

namespace {

constexpr std::string_view kNewSuffix = ".new";

// ".<name>.<pid>.<serial>.new": hidden, and naming the process that writes it.
std::string replacementName(const std::string& name, long pid, unsigned serial) {
  return "." + name + "." + std::to_string(pid) + "." + std::to_string(serial) +
         std::string(kNewSuffix);
}

// Whether a folder entry is named as a replacement of `name`: ".<name>.<pid>.<serial>.new".
bool isReplacementOf(std::string_view entry, const std::string& name) {
  const std::string prefix = "." + name + ".";
  if (!entry.starts_with(prefix) || !entry.ends_with(kNewSuffix)) return false;
  entry.remove_prefix(prefix.size());
  entry.remove_suffix(kNewSuffix.size());
  const std::size_t dot = entry.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == entry.size()) return false;
  long long pid = 0;
  const auto [end, error] = std::from_chars(entry.data(), entry.data() + dot, pid);
  if (error != std::errc{} || end != entry.data() + dot || pid <= 0 || pid > INT_MAX) return false;
  for (const char c : entry.substr(dot + 1))
    if (c < '0' || c > '9') return false;
  return true;
}

// A lock on the whole file that belongs to this open file, not to the process: it holds as long
// as the descriptor stays open, and it meets the locks of other opens in this process too.
bool lockWhole(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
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
    // Locked at once: a cleaner that locked it first may have taken it away, so a file that no
    // longer has its name is left for the next one.
    struct stat made {
    }, named{};
    if (!lockWhole(fd, F_WRLCK) || ::fstat(fd, &made) != 0 ||
        ::lstat(candidate.c_str(), &named) != 0 || made.st_ino != named.st_ino ||
        made.st_dev != named.st_dev) {
      ::close(fd);
      continue;
    }
    if (old && !carryOver(fd, *old)) {
      const int error = errno;
      ::unlink(candidate.c_str());
      ::close(fd);
      errno = error;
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
    if (!isReplacementOf(entry->d_name, name)) continue;
    // Process numbers say nothing across process namespaces or machines sharing the folder: a
    // saver's lock does. A link, a pipe or a file this process may not read is left alone.
    const int fd = ::openat(::dirfd(folder), entry->d_name,
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && lockWhole(fd, F_RDLCK) &&
        ::fstatat(::dirfd(folder), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_ino == held.st_ino && named.st_dev == held.st_dev)
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
    ::close(fd);  // and the lock with it
  }
  ::closedir(folder);
}

bool writeAllAt(int fd, const char* bytes, std::size_t size, off_t offset) {
  for (std::size_t put = 0; put < size;) {
    const ssize_t wrote = ::pwrite(fd, bytes + put, size - put, offset + static_cast<off_t>(put));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (wrote == 0) errno = EIO;
      return false;
    }
    put += static_cast<std::size_t>(wrote);
  }
  return true;
}

bool writeOver(int fd, const std::string& bytes) {
  struct stat old {};
  if (::fstat(fd, &old) != 0) return false;
  const std::size_t oldSize = static_cast<std::size_t>(old.st_size);
  const std::size_t size = bytes.size();
  // The old bytes that the new ones cover, to be put back after a write that fails part way
  // (a file the player may write but not read is written over as it comes).
  const bool readable = (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR;
  std::string before(readable ? std::min(size, oldSize) : 0, '\0');
  for (std::size_t got = 0; got < before.size();) {
    const ssize_t read = ::pread(fd, before.data() + got, before.size() - got, got);
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) {
      if (read == 0) errno = EIO;
      return false;
    }
    got += static_cast<std::size_t>(read);
  }
  auto undo = [&](int error) {
    writeAllAt(fd, before.data(), before.size(), 0);
    if (::ftruncate(fd, static_cast<off_t>(oldSize)) == 0) ::fsync(fd);
    errno = error;
    return false;
  };
  // Room for every byte first: the file grows by zeros, or its last byte to be is written over
  // with itself. A full disk or a size limit refuses this before any old byte has changed.
  if (size > oldSize) {
    const std::string zeros(size - oldSize, '\0');
    if (!writeAllAt(fd, zeros.data(), zeros.size(), static_cast<off_t>(oldSize)))
      return undo(errno);
  } else if (readable && size > 0 &&
             !writeAllAt(fd, &before[size - 1], 1, static_cast<off_t>(size - 1))) {
    return undo(errno);
  }
  if (!writeAllAt(fd, bytes.data(), size, 0)) return undo(errno);
  if (oldSize > size && ::ftruncate(fd, static_cast<off_t>(size)) != 0) return undo(errno);
  return ::fsync(fd) == 0;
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

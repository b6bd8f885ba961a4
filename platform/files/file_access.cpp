#include "platform/files/file_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform::detail {

namespace {

// The system's own rule for a link met at the end of a path: in a folder that is sticky and that
// anyone may write, another user could have planted it, so only one of the follower's own or of
// the folder's owner is followed.
bool mayFollow(const struct stat& link, const struct stat& folder) {
  if (link.st_uid == ::geteuid()) return true;
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  return link.st_uid == folder.st_uid;
}

}  // namespace

std::string folderOf(const std::filesystem::path& file) {
  const std::string folder = file.parent_path().string();
  return folder.empty() ? "." : folder;
}

std::string errorText(int error) {
  return std::strerror(error ? error : EIO);
}

FileLookup lookUp(const std::string& path) {
  FileLookup found;
  std::filesystem::path current = path;
  for (int hop = 0; hop <= 40; ++hop) {  // the system's own limit on links in a row
    found.target = current.string();
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0) {
      if (errno != ENOENT) found.refusal = errorText(errno);
      return found;
    }
    if (!S_ISLNK(info.st_mode)) {
      found.exists = true;
      found.info = info;
      return found;
    }
    struct stat folder {};
    if (::stat(folderOf(current).c_str(), &folder) != 0) {
      found.refusal = errorText(errno);
      return found;
    }
    if (!mayFollow(info, folder)) {
      found.refusal = kForeignLink;
      return found;
    }
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(current, error);
    if (error) {
      found.refusal = error.message();
      return found;
    }
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  found.refusal = errorText(ELOOP);
  return found;
}

int openJudged(const FileLookup& file, int flags, std::string& why) {
  if (!file.refusal.empty()) {
    why = file.refusal;
    return -1;
  }
  if (!file.exists) {
    why = errorText(ENOENT);
    return -1;
  }
  // Not even opened: opening a device or a pipe may wait, or do something of its own.
  if (S_ISDIR(file.info.st_mode)) {
    why = errorText(EISDIR);
    return -1;
  }
  if (!S_ISREG(file.info.st_mode)) {
    why = kNotRegular;
    return -1;
  }
  // Whatever took the judged file's place since is not followed and is not waited on.
  const int fd =
      ::open(file.target.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    struct stat now {};
    if (error == ELOOP)
      why = "it became a link while it was opened";
    else if (::lstat(file.target.c_str(), &now) == 0 &&
             (now.st_dev != file.info.st_dev || now.st_ino != file.info.st_ino ||
              !S_ISREG(now.st_mode)))
      why = kReplaced;  // a pipe without a reader, say, refuses to be opened for writing
    else
      why = errorText(error);
    return -1;
  }
  struct stat now {};
  if (::fstat(fd, &now) != 0 || now.st_dev != file.info.st_dev || now.st_ino != file.info.st_ino ||
      !S_ISREG(now.st_mode)) {
    ::close(fd);
    why = kReplaced;
    return -1;
  }
  // A regular file never waits; its reads and writes go on as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace platform::detail

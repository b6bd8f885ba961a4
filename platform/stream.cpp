#include "platform/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/detail/state.h"

namespace platform {

void raiseStreamError(const std::string& message) {
  detail::leaveProgram(-1, "stream error: " + message);
}

namespace {

[[noreturn]] void failed(const char* what, const std::string& path, int error) {
  raiseStreamError(std::string(what) + " " + path + ": " + std::strerror(error ? error : EIO));
}

// The file a path names, symbolic links followed; a link to a missing file gives that file.
std::string followLinks(const std::string& path) {
  std::filesystem::path current = path;
  for (int hop = 0; hop < 40; ++hop) {  // the system's own limit on links in a row
    std::error_code error;
    if (!std::filesystem::is_symlink(current, error)) break;
    const std::filesystem::path target = std::filesystem::read_symlink(current, error);
    if (error) break;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return current.string();
}

// A new file in the folder of `target`, named after it and this process so that no other file
// is touched; its name goes to `created`.
int createBeside(const std::string& target, std::string& created) {
  static unsigned serial = 0;
  const std::filesystem::path place(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = "." + place.filename().string() + "." + std::to_string(::getpid()) +
                             "." + std::to_string(serial++) + ".new";
    const std::string candidate = (place.parent_path() / name).string();
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      created = candidate;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Makes a rename in the file's folder last; the new file itself is on disk already, so a folder
// that cannot be synced is left to the system.
void syncFolderOf(const std::string& file) {
  std::string folder = std::filesystem::path(file).parent_path().string();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::unique_ptr<TStream> openFile(const std::string& path, bool readable, bool writeable) {
  const char* mode = writeable ? "r+b" : "rb";
  if (!readable && !writeable) return nullptr;
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (!file) return nullptr;
  return std::unique_ptr<TStream>(new TStream(file, path));
}

std::unique_ptr<TStream> openFileForWriting(const std::string& path) {
  const std::string target = followLinks(path);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return nullptr;
  const bool regular = !exists || S_ISREG(old.st_mode);
  if (exists && regular && ::access(target.c_str(), W_OK) != 0) return nullptr;  // read-only
  // A device or a pipe has no folder of its own for a new file: its bytes go straight to it.
  std::string replacement;
  const int fd = regular ? createBeside(target, replacement) : -1;
  if (fd >= 0) {
    if (exists) ::fchmod(fd, old.st_mode & 07777);
    if (std::FILE* file = ::fdopen(fd, "wb"))
      return std::unique_ptr<TStream>(new TStream(file, path, replacement, target));
    ::close(fd);
    ::unlink(replacement.c_str());
    return nullptr;
  }
  // A folder that takes no new file: an existing file is written in place, as far as it lets us.
  if (!exists) return nullptr;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return nullptr;
  return std::unique_ptr<TStream>(new TStream(file, path));
}

TStream::~TStream() {
  // A stream given up before Close leaves the old file as it was.
  dropReplacement();
}

void TStream::dropReplacement() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!replacement_.empty()) ::unlink(replacement_.c_str());
  replacement_.clear();
}

void TStream::fail(const char* what, int error) {
  dropReplacement();
  failed(what, path_, error);
}

std::int32_t TStream::ReadInt() {
  if (!file_) return 0;
  unsigned char bytes[4] = {0, 0, 0, 0};
  errno = 0;
  std::size_t got = std::fread(bytes, 1, sizeof bytes, file_);
  if (got < sizeof bytes && std::ferror(file_)) fail("cannot read", errno);
  // A short read is no error: the bytes present fill the low end.
  std::uint32_t value =
      bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
  return static_cast<std::int32_t>(value);
}

void TStream::WriteInt(std::int32_t value) {
  if (!file_) return;
  const auto bits = static_cast<std::uint32_t>(value);
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
      static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
  // After a read the position must be set again before writing.
  std::fseek(file_, 0, SEEK_CUR);
  errno = 0;
  if (std::fwrite(bytes, 1, sizeof bytes, file_) != sizeof bytes) fail("cannot write", errno);
}

void TStream::Close() {
  if (!file_) return;
  errno = 0;
  if (std::fflush(file_) != 0) fail("cannot write", errno);
  // A new file must be on the disk before it takes the old one's place.
  if (!replacement_.empty() && ::fsync(::fileno(file_)) != 0) fail("cannot write", errno);
  std::FILE* file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0) fail("cannot close", errno);
  if (replacement_.empty()) return;
  if (std::rename(replacement_.c_str(), replaced_.c_str()) != 0) fail("cannot replace", errno);
  replacement_.clear();
  syncFolderOf(replaced_);
}

}  // namespace platform

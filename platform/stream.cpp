#include "platform/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/detail/file_replacement.h"
#include "platform/detail/state.h"

namespace platform {

void raiseStreamError(const std::string& message) {
  detail::leaveProgram(-1, "stream error: " + message);
}

namespace {

[[noreturn]] void failed(const char* what, const std::string& path, int error) {
  raiseStreamError(std::string(what) + " " + path + ": " + std::strerror(error ? error : EIO));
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
  // A file that is already there and written over in place, as a plain write would.
  auto inPlace = [&path](const std::string& file, bool synced) -> std::unique_ptr<TStream> {
    // No O_CREAT: the file is there, and a shared folder may refuse creating what another owns.
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (std::FILE* stream = ::fdopen(fd, "wb"))
      return std::unique_ptr<TStream>(new TStream(stream, path, synced));
    ::close(fd);
    return nullptr;
  };
  // Links that never end in a file name none to write, as the system's own open would say.
  const std::string target = detail::followLinks(path);
  if (target.empty()) return nullptr;
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return nullptr;
  if (exists && S_ISDIR(old.st_mode)) return nullptr;
  // A device or a pipe has no folder of its own for a new file: its bytes go straight to it.
  if (exists && !S_ISREG(old.st_mode)) return inPlace(target, false);
  if (exists && ::access(target.c_str(), W_OK) != 0) return nullptr;  // read-only
  detail::removeLeftovers(target);
  // A new file takes the old one's place only when nobody sees a difference but in the bytes:
  // the same owner, group and mode, and no other name that would keep the old bytes.
  std::string replacement;
  const int fd = !exists || old.st_nlink == 1
                     ? detail::createReplacement(target, exists ? &old : nullptr, replacement)
                     : -1;
  if (fd >= 0) {
    if (std::FILE* file = ::fdopen(fd, "wb"))
      return std::unique_ptr<TStream>(new TStream(file, path, true, replacement, target));
    ::close(fd);
    ::unlink(replacement.c_str());
    return nullptr;
  }
  if (!exists) return nullptr;
  return inPlace(target, true);
}

TStream::~TStream() {
  // A stream given up before Close leaves a file it was to replace as it was.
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
  if (synced_ && ::fsync(::fileno(file_)) != 0) fail("cannot write", errno);
  std::FILE* file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0) fail("cannot close", errno);
  if (replacement_.empty()) return;
  if (std::rename(replacement_.c_str(), replaced_.c_str()) != 0) {
    const int refusal = errno;
    if (refusal != EPERM && refusal != EACCES && refusal != EBUSY) fail("cannot replace", refusal);
    // A folder that will not rename over the old file may still let it be written.
    if (!detail::copyInPlace(replacement_, replaced_)) fail("cannot write", errno);
    dropReplacement();
    return;
  }
  replacement_.clear();
  detail::syncFolderOf(replaced_);
}

}  // namespace platform

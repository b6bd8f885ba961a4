#include "platform/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files/file_access.h"
#include "platform/files/file_replacement.h"
#include "platform/frame/state.h"

namespace platform {

void raiseStreamError(const std::string& message) {
  detail::leaveProgram(-1, "stream error: " + message);
}

namespace {

[[noreturn]] void failed(const char* what, const std::string& path, int error) {
  raiseStreamError(std::string(what) + " " + path + ": " + detail::errorText(error));
}

std::unique_ptr<TStream> none(std::string* whyNot, std::string why) {
  if (whyNot) *whyNot = std::move(why);
  return nullptr;
}

}  // namespace

std::unique_ptr<TStream> openFile(const std::string& path, bool readable, bool writeable,
                                  std::string* whyNot) {
  if (!readable && !writeable) return none(whyNot, detail::errorText(EINVAL));
  std::string why;
  const int fd = detail::openJudged(detail::lookUp(path), writeable ? O_RDWR : O_RDONLY, why);
  if (fd < 0) return none(whyNot, why);
  std::FILE* file = ::fdopen(fd, writeable ? "r+b" : "rb");
  if (!file) {
    why = detail::errorText(errno);
    ::close(fd);
    return none(whyNot, why);
  }
  std::unique_ptr<TStream> stream(new TStream(path));
  stream->file_ = file;
  return stream;
}

std::unique_ptr<TStream> openFileForWriting(const std::string& path, std::string* whyNot) {
  const detail::FileLookup found = detail::lookUp(path);
  if (!found.refusal.empty()) return none(whyNot, found.refusal);
  std::unique_ptr<TStream> stream(new TStream(path));
  stream->writing_ = true;
  stream->replaced_ = found.target;
  struct stat old {};
  if (found.exists) {
    // Opened now, as judged: what is written in place is this file, whatever its name leads
    // to by then. A file that may not be written gives no stream.
    std::string why;
    // Read too where it may be, so a failing write in place can put the old bytes back.
    stream->old_ = detail::openJudged(found, O_RDWR, why);
    if (stream->old_ < 0 && errno == EACCES)
      stream->old_ = detail::openJudged(found, O_WRONLY, why);
    if (stream->old_ < 0 || ::fstat(stream->old_, &old) != 0) return none(whyNot, why);
  }
  detail::removeLeftovers(found.target);
  // A new file takes the old one's place only when nobody sees a difference but in the bytes:
  // the same owner, group and mode, and no other name that would keep the old bytes.
  if (!found.exists || old.st_nlink == 1) {
    stream->new_ = detail::createReplacement(found.target, found.exists ? &old : nullptr,
                                             stream->replacement_);
    if (stream->new_ < 0 && !found.exists) return none(whyNot, detail::errorText(errno));
  }
  return stream;
}

TStream::~TStream() {
  // A stream given up before Close leaves a file it was to replace as it was.
  release();
}

void TStream::release() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  // The new file goes while its lock still holds, so no cleaner takes another file of its name.
  if (!replacement_.empty()) ::unlink(replacement_.c_str());
  replacement_.clear();
  if (new_ >= 0) ::close(new_);
  if (old_ >= 0) ::close(old_);
  new_ = old_ = -1;
  writing_ = false;
  pending_.clear();
}

void TStream::fail(const char* what, int error) {
  release();
  failed(what, path_, error);
}

std::int32_t TStream::ReadInt() {
  if (writing_) fail("cannot read", EBADF);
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
  const auto bits = static_cast<std::uint32_t>(value);
  const char bytes[4] = {static_cast<char>(bits), static_cast<char>(bits >> 8),
                         static_cast<char>(bits >> 16), static_cast<char>(bits >> 24)};
  if (writing_) {
    pending_.append(bytes, sizeof bytes);
    return;
  }
  if (!file_) return;
  // After a read the position must be set again before writing.
  std::fseek(file_, 0, SEEK_CUR);
  errno = 0;
  if (std::fwrite(bytes, 1, sizeof bytes, file_) != sizeof bytes) fail("cannot write", errno);
}

void TStream::Close() {
  if (writing_) {
    putInPlace();
    release();
    return;
  }
  if (!file_) return;
  std::FILE* file = file_;
  file_ = nullptr;
  errno = 0;
  if (std::fflush(file) != 0) {
    const int error = errno;
    std::fclose(file);
    fail("cannot write", error);
  }
  if (std::fclose(file) != 0) fail("cannot close", errno);
}

void TStream::putInPlace() {
  if (new_ >= 0) {
    // The new file must be on the disk before it takes the old one's place, and keeps its lock
    // until it has.
    if (!detail::writeAllAt(new_, pending_.data(), pending_.size(), 0) || ::fsync(new_) != 0)
      fail("cannot write", errno);
    if (std::rename(replacement_.c_str(), replaced_.c_str()) == 0) {
      replacement_.clear();
      detail::syncFolderOf(replaced_);
      if (::close(std::exchange(new_, -1)) != 0) fail("cannot close", errno);
      return;
    }
    const int refusal = errno;
    if ((refusal != EPERM && refusal != EACCES && refusal != EBUSY) || old_ < 0)
      fail("cannot replace", refusal);
    // A folder that will not rename over the old file may still let it be written.
  }
  if (old_ >= 0 && !detail::writeOver(old_, pending_)) fail("cannot write", errno);
}

}  // namespace platform

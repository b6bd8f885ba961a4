#include "platform/stream.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

void raiseStreamError(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "stream error: %s\n", message.c_str());
  std::fflush(stderr);
  std::exit(-1);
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
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return nullptr;
  return std::unique_ptr<TStream>(new TStream(file, path));
}

TStream::~TStream() {
  if (file_) std::fclose(file_);
}

std::int32_t TStream::ReadInt() {
  if (!file_) return 0;
  unsigned char bytes[4] = {0, 0, 0, 0};
  errno = 0;
  std::size_t got = std::fread(bytes, 1, sizeof bytes, file_);
  if (got < sizeof bytes && std::ferror(file_)) failed("cannot read", path_, errno);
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
  if (std::fwrite(bytes, 1, sizeof bytes, file_) != sizeof bytes)
    failed("cannot write", path_, errno);
}

void TStream::Close() {
  if (!file_) return;
  std::FILE* file = file_;
  file_ = nullptr;
  errno = 0;
  bool flushed = std::fflush(file) == 0;
  int flushError = errno;
  bool closed = std::fclose(file) == 0;
  if (!flushed) failed("cannot write", path_, flushError);
  if (!closed) failed("cannot close", path_, errno);
}

}  // namespace platform

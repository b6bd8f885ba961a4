#include "platform/images/picture_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <new>

namespace platform::detail {

namespace {

// Larger files are decoded from the disk as they are read, and not kept.
constexpr std::uint64_t kLargestKeptFile = kMaxPngBytes;

}  // namespace

PictureFile readPictureFile(const std::string& path) {
  PictureFile file;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
  if (!stream) return file;
  struct stat info {};
  if (::fstat(::fileno(stream.get()), &info) != 0) return file;
  if (!S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > kLargestKeptFile) {
    stream.reset();
    file.decoded = decodePngFile(path);
    return file;
  }
  try {
    file.bytes.resize(static_cast<std::size_t>(info.st_size));
  } catch (const std::bad_alloc&) {
    return file;
  }
  if (std::fread(file.bytes.data(), 1, file.bytes.size(), stream.get()) != file.bytes.size() ||
      std::fgetc(stream.get()) != EOF) {
    file.bytes.clear();  // changing while read: not a file to keep
    return file;
  }
  file.decoded = decodePngMemory(file.bytes.data(), file.bytes.size());
  return file;
}

}  // namespace platform::detail

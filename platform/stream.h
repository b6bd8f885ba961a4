#pragma once
// Byte streams on files. A failing read or write is the stream error: its text goes to
// standard error and the program ends with status -1.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

class TStream {
 public:
  ~TStream();
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  // 4 bytes, least significant first. A short read fills from the low byte, the rest 0.
  std::int32_t ReadInt();
  void WriteInt(std::int32_t value);
  // Flushes and closes; further calls do nothing.
  void Close();

 private:
  friend std::unique_ptr<TStream> openFile(const std::string&, bool, bool);
  friend std::unique_ptr<TStream> openFileForWriting(const std::string&);
  TStream(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
  std::FILE* file_;
  std::string path_;
};

// Opens an existing file; reading and writing both asked gives mode "r+b". No stream when the
// file does not exist or cannot be opened so.
std::unique_ptr<TStream> openFile(const std::string& path, bool readable, bool writeable);
// Creates the file or empties it ("wb"); no stream when it cannot.
std::unique_ptr<TStream> openFileForWriting(const std::string& path);

// Ends the program with the message on standard error and status -1.
[[noreturn]] void raiseStreamError(const std::string& message);

}  // namespace platform

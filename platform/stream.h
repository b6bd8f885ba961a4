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
  // Flushes and closes; a stream from openFileForWriting then puts its new file in place.
  // Further calls do nothing.
  void Close();

 private:
  friend std::unique_ptr<TStream> openFile(const std::string&, bool, bool);
  friend std::unique_ptr<TStream> openFileForWriting(const std::string&);
  TStream(std::FILE* file, std::string path, bool synced = false, std::string replacement = {},
          std::string replaced = {})
      : file_(file),
        path_(std::move(path)),
        synced_(synced),
        replacement_(std::move(replacement)),
        replaced_(std::move(replaced)) {}
  [[noreturn]] void fail(const char* what, int error);
  void dropReplacement();

  std::FILE* file_;
  std::string path_;
  bool synced_;              // Close puts the bytes on the disk before it returns
  std::string replacement_;  // the new file being written, when the old one is kept till Close
  std::string replaced_;     // the file it replaces (a linked path leads to the file it names)
};

// Opens an existing file; reading and writing both asked gives mode "r+b". No stream when the
// file does not exist or cannot be opened so.
std::unique_ptr<TStream> openFile(const std::string& path, bool readable, bool writeable);
// Creates the file or replaces it whole. Where nothing else changes by it, the bytes go to a new
// file beside it, which carries the old file's owner, group and mode, is flushed to disk and takes
// the old file's place on Close, so a failing write leaves the old file as it was. Where the new
// file could not carry them, the old file has other links, or the folder refuses the new file or
// the rename, the old file is written in place and synced on Close, as a plain write would. A
// symbolic link stays and the file it names is written; a device or pipe is written in place.
// No stream for a directory, a file that may not be written, links that never end in a file, or
// a path that cannot be created. New files that earlier, unfinished replacements of the same file
// left behind are removed once the process that made them has ended.
std::unique_ptr<TStream> openFileForWriting(const std::string& path);

// Ends the program with the message on standard error and status -1.
[[noreturn]] void raiseStreamError(const std::string& message);

}  // namespace platform

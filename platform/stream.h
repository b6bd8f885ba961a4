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
  // Flushes and closes; a stream from openFileForWriting then puts its bytes in place.
  // Further calls do nothing.
  void Close();

 private:
  friend std::unique_ptr<TStream> openFile(const std::string&, bool, bool, std::string*);
  friend std::unique_ptr<TStream> openFileForWriting(const std::string&, std::string*);
  explicit TStream(std::string path) : path_(std::move(path)) {}
  [[noreturn]] void fail(const char* what, int error);
  void release();
  void putInPlace();

  std::string path_;
  std::FILE* file_ = nullptr;  // a stream of openFile
  // A stream of openFileForWriting keeps its bytes until Close.
  bool writing_ = false;
  std::string pending_;
  int old_ = -1;             // the file written, as judged when the stream was opened
  int new_ = -1;             // the new file that takes its place, when one can
  std::string replacement_;  // that new file's name
  std::string replaced_;     // the name it takes (a linked path leads to the file it names)
};

// The rules of both openings: a symbolic link is followed only where the system's guard for
// shared folders would follow it (in a sticky folder anyone may write, only the player's own
// links and those of the folder's owner); only a regular file is opened, never waiting on it;
// a pipe, socket, device or folder gives no stream. Where no stream is given, `whyNot` (when
// given) gets the reason in a few words.

// Opens an existing file; reading and writing both asked gives mode "r+b". No stream when the
// file does not exist or cannot be opened so.
std::unique_ptr<TStream> openFile(const std::string& path, bool readable, bool writeable,
                                  std::string* whyNot = nullptr);
// Creates the file or replaces it whole; the bytes are kept until Close. Where nothing else
// changes by it, they go to a new file beside it, which carries the old file's owner, group and
// mode, is flushed to disk and takes the old file's place on Close. Where the new file could not
// carry them, the old file has other links, or the folder refuses the new file or the rename,
// they are written over the old file in place and synced, room for them made before any old byte
// changes. Either way a failing write leaves the old file's bytes. A symbolic link that is
// followed stays, and the file it names is written. No stream for a file that may not be
// written, links that are not followed or never end in a file, or a path that cannot be
// created. New files that earlier, unfinished replacements of the same file left behind are
// removed once no saver holds them.
std::unique_ptr<TStream> openFileForWriting(const std::string& path, std::string* whyNot = nullptr);

// Ends the program with the message on standard error and status -1.
[[noreturn]] void raiseStreamError(const std::string& message);

}  // namespace platform

#include "zinko/record.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/stream.h"
#include "zinko/globals.h"

namespace zinko {

void readRecord() {
  // Opens only an existing file; without one the record starts at 0.
  auto stream = platform::openFile(kRecordPath, true, true);
  if (!stream) return;
  record = stream->ReadInt();
  stream->Close();
}

void saveRecord() {
  // A file that cannot be written (read-only, a folder, a pipe, another user's link) loses this
  // run's record; the player hears which file and why.
  std::string why;
  auto stream = platform::openFileForWriting(kRecordPath, &why);
  if (!stream) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(kRecordPath, error);
    std::fprintf(stderr, "the record was not saved in %s: %s\n",
                 (error ? kRecordPath : file.lexically_normal().string()).c_str(), why.c_str());
    return;
  }
  stream->WriteInt(record);
  stream->Close();
}

}  // namespace zinko

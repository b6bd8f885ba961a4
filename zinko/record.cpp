#include "zinko/record.h"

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
  // A file that cannot be written loses this run's record, silently.
  auto stream = platform::openFileForWriting(kRecordPath);
  if (stream) {
    stream->WriteInt(record);
    stream->Close();
  }
}

}  // namespace zinko

#pragma once
// The file work behind a stream that replaces a file: a new file beside it that can take its place
// without changing who owns it, bytes written over it in place when it cannot, and the new files
// that saves killed half-way left behind.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <sys/stat.h>

#include <string>

namespace platform::detail {

// A new file beside `target`, named after it and this process, that already carries the owner,
// group and mode of `old` (when there is an old file), and is locked as this process's own until
// its descriptor is closed. -1 when the folder takes no new file or the new file cannot carry
// them; otherwise its name goes to `created`.
int createReplacement(const std::string& target, const struct stat* old, std::string& created);

// Removes the new files beside `target` that earlier replacements of it left behind: those no
// saver holds locked. One still locked is being written, wherever its saver runs.
void removeLeftovers(const std::string& target);

// Writes `bytes` over the file open at `fd` in place and synced, cutting what lies past them.
// Room for every byte is made first, and the old bytes are put back when a write fails part way,
// so a failure (a full disk, a size limit) leaves the old file's bytes. False with errno set.
bool writeOver(int fd, const std::string& bytes);

// Writes all of `bytes` at `offset`. False with errno set.
bool writeAllAt(int fd, const char* bytes, std::size_t size, off_t offset);

// Makes a rename in the file's folder last.
void syncFolderOf(const std::string& file);

}  // namespace platform::detail

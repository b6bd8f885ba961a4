#pragma once
// The file work behind a stream that replaces a file: finding the file a path names, a new file
// beside it that can take its place without changing who owns it, bytes written over it in place
// when it cannot, and the new files that saves killed half-way left behind.

// clang-format off
#include "platform/detail/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <sys/stat.h>

#include <string>

namespace platform::detail {

// The file a path names, symbolic links followed; a link to a missing file gives that file.
// Links that never end in a file (a loop) give an empty string.
std::string followLinks(const std::string& path);

// A new file beside `target`, named after it and this process, that already carries the owner,
// group and mode of `old` (when there is an old file). -1 when the folder takes no new file or
// the new file cannot carry them; otherwise its name goes to `created`.
int createReplacement(const std::string& target, const struct stat* old, std::string& created);

// Removes the new files beside `target` that earlier replacements of it left behind, when the
// process that made them has ended. Those of running processes are still being written.
void removeLeftovers(const std::string& target);

// Writes the bytes of `from` over `to` in place: emptied, written, synced. False with errno set.
bool copyInPlace(const std::string& from, const std::string& to);

// Makes a rename in the file's folder last.
void syncFolderOf(const std::string& file);

}  // namespace platform::detail

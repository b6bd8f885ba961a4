#pragma once
// Opening a player's file so that nobody else chooses which file it is: a symbolic link is
// followed only where the system's guard for shared folders would follow it (in a sticky folder
// that anyone may write, only a link of the player's own or of the folder's owner), whatever the
// machine's setting; only a regular file is opened, and never in a way that could wait; and the
// file opened is the file judged.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace platform::detail {

// Why a link on the way to a file was not followed.
inline constexpr const char* kForeignLink =
    "a link of another user's in a folder anyone may write, not followed";
// Why a pipe, socket, device or the like is not opened.
inline constexpr const char* kNotRegular = "not a regular file";
// Why a file is not opened when something else took its place after it was judged.
inline constexpr const char* kReplaced = "it was replaced while it was opened";

// The file a path leads to, each link on the way judged before it is followed.
struct FileLookup {
  std::string target;   // the path of what the links lead to (the path itself without a link)
  bool exists = false;  // something is there
  struct stat info {};  // what is there, not followed: no link is left at `target`
  std::string refusal;  // why the path may not be used; empty when it may
};

FileLookup lookUp(const std::string& path);

// Opens the looked-up file with `flags` (O_RDONLY, O_WRONLY or O_RDWR, no O_CREAT): only a
// regular file, and only while it is still the one judged (the same device and inode), never
// waiting on whatever took its place since. -1 otherwise, with the reason in `why`. Between
// lookUp and this call is where another process may swap the file.
int openJudged(const FileLookup& file, int flags, std::string& why);

// The system's text for an error number.
std::string errorText(int error);

// The folder a file lies in: "." for a bare name.
std::string folderOf(const std::filesystem::path& file);

}  // namespace platform::detail

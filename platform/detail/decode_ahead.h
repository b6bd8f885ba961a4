#pragma once
// Picture files decoded ahead of time. A program that names its pictures as it starts has them
// decoded on a thread of their own while its window and renderer are made, which takes longer
// than all its pictures; each load then finds its pixels ready, or waits for the rest of them.
// A load always sees what decoding the file at that moment would give: a file changed since
// is decoded again.

// clang-format off
#include "platform/detail/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/detail/png_decode.h"

namespace platform::detail {

struct PictureFile {
  std::vector<std::uint8_t> bytes;  // the whole file; empty when it is too large to keep
  std::optional<DecodedPng> decoded;
};

// Starts decoding the files (paths as the loads will name them) on another thread.
void decodeAhead(const std::vector<std::string>& paths);
// The file read and decoded: taken from the decoding ahead when it was of this same file,
// else done now.
PictureFile readPictureFile(const std::string& path);
// Lets go of pictures decoded ahead that no load asked for.
void forgetDecodedAhead();

}  // namespace platform::detail

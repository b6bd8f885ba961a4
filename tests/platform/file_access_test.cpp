// A judged file swapped for something else between its judgement and its opening: the open
// takes only the very file judged (the same device and inode), follows no link put in its
// place, and never waits on a pipe put there. The swap happens between lookUp and openJudged,
// the two steps every judged open takes, so it comes at that moment every run.
#include "platform/files/file_access.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>

#include "tests/platform/players.h"

namespace {

namespace fs = std::filesystem;
using platform::detail::FileLookup;

enum class Swap {
  kNothing,       // the judged file stays: it opens
  kOtherFile,     // another regular file renamed over it
  kOtherDevice,   // the same inode number judged on another device
  kPipe,          // a pipe, nobody at its other end
  kLink,          // a link to another file
  kNothingThere,  // the file removed
};

struct SwapCase {
  const char* name;
  Swap swap;
  const char* why;  // the reason given; empty when it opens
};

const SwapCase kSwaps[] = {
    {"Kept", Swap::kNothing, ""},
    {"OtherFile", Swap::kOtherFile, platform::detail::kReplaced},
    {"SameInodeOtherDevice", Swap::kOtherDevice, platform::detail::kReplaced},
    {"Pipe", Swap::kPipe, platform::detail::kReplaced},
    {"Link", Swap::kLink, "it became a link while it was opened"},
    {"Removed", Swap::kNothingThere, "No such file or directory"},
};

struct Access {
  const char* name;
  int flags;
};
const Access kAccesses[] = {{"Read", O_RDONLY}, {"Write", O_WRONLY}, {"ReadWrite", O_RDWR}};

[[maybe_unused]] void PrintTo(const SwapCase& c, std::ostream* os) {
  *os << c.name;
}
[[maybe_unused]] void PrintTo(const Access& a, std::ostream* os) {
  *os << a.name;
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SwappedFile : public ::testing::TestWithParam<std::tuple<SwapCase, Access>> {
 protected:
  void SetUp() override {
    std::string base = (fs::temp_directory_path() / "file-access-XXXXXX").string();
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    base_ = base;
  }
  void TearDown() override { fs::remove_all(base_); }

  fs::path base_;
};

// Exit statuses of the opening process.
constexpr int kOpened = 10, kRefused = 11;

TEST_P(SwappedFile, OnlyTheJudgedFileOpens) {
  const SwapCase& c = std::get<0>(GetParam());
  const int flags = std::get<1>(GetParam()).flags;
  const fs::path file = base_ / "window", other = base_ / "other";
  std::ofstream(file, std::ios::binary) << "judged";
  std::ofstream(other, std::ios::binary) << "other";
  FileLookup judged = platform::detail::lookUp(file.string());
  ASSERT_TRUE(judged.exists && judged.refusal.empty()) << judged.refusal;

  switch (c.swap) {
    case Swap::kNothing:
      break;
    case Swap::kOtherFile:
      fs::copy_file(other, base_ / "new");
      fs::rename(base_ / "new", file);
      break;
    case Swap::kOtherDevice:
      judged.info.st_dev ^= 1;
      break;
    case Swap::kPipe:
      fs::remove(file);
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      break;
    case Swap::kLink:
      fs::remove(file);
      fs::create_symlink(other, file);
      break;
    case Swap::kNothingThere:
      fs::remove(file);
      break;
  }

  // In a process of its own, so that an open that waits on the pipe fails this test instead of
  // holding the whole run: nobody ever opens the pipe's other end, so such an open would wait
  // for ever, and the alarm ends it.
  const players::RunResult run = players::runAs(nullptr, [&] {
    ::alarm(60);
    std::string why;
    const int fd = platform::detail::openJudged(judged, flags, why);
    if (fd < 0) {
      std::fputs(why.c_str(), stderr);
      return kRefused;
    }
    if (flags != O_WRONLY) {
      char read[16] = {};
      const ssize_t got = ::read(fd, read, sizeof read);
      std::fwrite(read, 1, got > 0 ? static_cast<std::size_t>(got) : 0, stderr);
    }
    return kOpened;
  });
  ASSERT_NE(run.status, 128 + SIGALRM) << "the open waited on what took the file's place";
  if (c.why[0] == '\0') {
    EXPECT_EQ(run.status, kOpened) << run.said;
    EXPECT_EQ(run.said, flags == O_WRONLY ? "" : "judged");
  } else {
    EXPECT_EQ(run.status, kRefused) << run.said;
    EXPECT_EQ(run.said, c.why);
  }
  EXPECT_EQ(bytesOf(other), "other") << "what took the file's place is untouched";
  struct stat now {};
  if (c.swap == Swap::kPipe) {
    ASSERT_EQ(::lstat(file.c_str(), &now), 0);
    EXPECT_TRUE(S_ISFIFO(now.st_mode));
  }
}

INSTANTIATE_TEST_SUITE_P(Swaps, SwappedFile,
                         ::testing::Combine(::testing::ValuesIn(kSwaps),
                                            ::testing::ValuesIn(kAccesses)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  std::get<1>(info.param).name;
                         });

}  // namespace

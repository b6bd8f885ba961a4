// Record files that could stop or spoil a save: something not a regular file in the file's
// place, writes the disk refuses half-way, and savers in other process namespaces sharing the
// folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/file_access.h"
#include "platform/stream.h"
#include "platform/testing/session.h"
#include "tests/platform/refused_writes.h"
#include "tests/support/case_name.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;
using Bytes = std::string;

Bytes bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class StreamFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(TEST_OUTPUT_DIR) / "stream-faults" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  fs::path dir_;
};

// Runs `work` in a process of its own and waits for it, up to a generous deadline: a call that
// blocks shows as a process still running. The status it ended with, or -1 while it still runs.
int runApart(void (*work)(const fs::path&), const fs::path& pnt) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    work(pnt);
    ::_exit(0);
  }
  int status = 0;
  for (int tenth = 0; tenth < 300; ++tenth) {  // 30 s
    if (::waitpid(child, &status, WNOHANG) == child)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ::usleep(100000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return -1;
}

enum class Kind { kPipe, kSocket, kDevice, kFolder, kLinkToDevice };
struct KindCase {
  const char* name;
  Kind kind;
  const char* why;
};
[[maybe_unused]] void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

class NotARegularFile : public StreamFaults, public ::testing::WithParamInterface<KindCase> {};

// Neither opening waits on it or writes to it; both say why there is no stream.
TEST_P(NotARegularFile, IsNeitherReadNorWritten) {
  const KindCase& c = GetParam();
  const fs::path pnt = dir_ / "pnt";
  int listener = -1;
  switch (c.kind) {
    case Kind::kPipe:
      ASSERT_EQ(::mkfifo(pnt.c_str(), 0666), 0);
      break;
    case Kind::kSocket: {
      listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(pnt.string().size(), sizeof address.sun_path);
      std::strcpy(address.sun_path, pnt.c_str());
      ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      break;
    }
    case Kind::kDevice:
      if (::mknod(pnt.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)  // as /dev/full
        GTEST_SKIP() << "cannot make a device here: " << std::strerror(errno);
      break;
    case Kind::kFolder:
      fs::create_directory(pnt);
      break;
    case Kind::kLinkToDevice:
      fs::create_symlink("/dev/full", pnt);
      break;
  }
  const fs::file_type type = fs::symlink_status(pnt).type();
  // A pipe holds what a writer put in it: a reader beside it sees that nothing came.
  const int reader = c.kind == Kind::kPipe ? ::open(pnt.c_str(), O_RDONLY | O_NONBLOCK) : -1;

  const int status = runApart(
      [](const fs::path& path) {
        std::string why;
        if (openFile(path.string(), true, true, &why)) ::_exit(10);
        if (openFile(path.string(), true, false)) ::_exit(11);
        const std::string readWhy = why;
        if (openFileForWriting(path.string(), &why)) ::_exit(12);
        if (why != readWhy) ::_exit(13);
        std::fputs(why.c_str(), stderr);
      },
      pnt);
  EXPECT_EQ(status, 0) << (status == -1 ? "an opening waited" : "a stream was given");

  std::string why;
  EXPECT_FALSE(openFileForWriting(pnt.string(), &why));
  EXPECT_EQ(why, c.why);
  EXPECT_EQ(fs::symlink_status(pnt).type(), type) << "left as it was";
  if (reader >= 0) {
    char byte;
    EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing was written into the pipe";
    ::close(reader);
  }
  if (c.kind == Kind::kFolder) {
    EXPECT_TRUE(fs::is_empty(pnt));
  }
  if (listener >= 0) ::close(listener);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotARegularFile,
                         ::testing::Values(KindCase{"Pipe", Kind::kPipe, detail::kNotRegular},
                                           KindCase{"Socket", Kind::kSocket, detail::kNotRegular},
                                           KindCase{"Device", Kind::kDevice, detail::kNotRegular},
                                           KindCase{"LinkToDevice", Kind::kLinkToDevice,
                                                    detail::kNotRegular},
                                           KindCase{"Folder", Kind::kFolder, "Is a directory"}),
                         support::caseName);

// A save the disk refuses (a size limit of 2 bytes) ends with the stream error and leaves the
// old record's bytes, whether the file is replaced or, having a second name, written in place,
// and whatever its length was.
struct RefusedCase {
  const char* name;
  Bytes old;
  bool secondName;
};
[[maybe_unused]] void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}
class RefusedSave : public StreamFaults, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSave, LeavesTheOldBytes) {
  const RefusedCase& c = GetParam();
  const fs::path pnt = dir_ / "pnt";
  std::ofstream(pnt, std::ios::binary) << c.old;
  if (c.secondName) fs::create_hard_link(pnt, dir_ / "pnt.2");
  platform::testing::HeadlessSession session;
  const int status = session.run([&] {
    auto out = openFileForWriting(pnt.string());
    ASSERT_TRUE(out);
    refused_writes::RefusedWrites refused;
    out->WriteInt(350);
    out->Close();
    ADD_FAILURE() << "the refused write went by unnoticed";
  });
  EXPECT_EQ(status, -1);
  EXPECT_EQ(session.endMessage(),
            "stream error: cannot write " + pnt.string() + ": File too large");
  EXPECT_EQ(bytesOf(pnt), c.old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), c.secondName ? 2 : 1)
      << "no new file is left behind";
}

INSTANTIATE_TEST_SUITE_P(Saves, RefusedSave,
                         ::testing::Values(RefusedCase{"Replaced", Bytes{0x2C, 0x01, 0, 0}, false},
                                           RefusedCase{"InPlace", Bytes{0x2C, 0x01, 0, 0}, true},
                                           RefusedCase{"InPlaceShort", Bytes{0x2C, 0x01}, true},
                                           RefusedCase{"InPlaceEmpty", Bytes{}, true},
                                           RefusedCase{"InPlaceLong", Bytes(1000, 'x'), true}),
                         support::caseName);

// A small disk that another writer fills while the record is being saved: written in place, the
// record takes the new bytes (its old ones already hold the room); replaced, the new file finds no
// room, and the old record stays whole.
TEST_F(StreamFaults, ADiskFilledDuringTheSave) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  const fs::path disk = dir_ / "disk";
  fs::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small disk here: " << std::strerror(errno);
  for (const bool secondName : {true, false}) {
    SCOPED_TRACE(secondName ? "in place" : "replaced");
    const fs::path pnt = disk / "pnt";
    fs::remove(disk / "pnt.2");
    std::ofstream(pnt, std::ios::binary) << Bytes{0x2C, 0x01, 0, 0};
    if (secondName) fs::create_hard_link(pnt, disk / "pnt.2");
    platform::testing::HeadlessSession session;
    const int status = session.run([&] {
      auto out = openFileForWriting(pnt.string());
      ASSERT_TRUE(out);
      // The other writer: everything that is left.
      std::ofstream filler(disk / "filler", std::ios::binary);
      const std::string block(4096, 'f');
      while (filler.write(block.data(), block.size())) {
      }
      filler.close();
      out->WriteInt(350);
      out->Close();
    });
    EXPECT_EQ(status, secondName ? 0 : -1) << session.endMessage();
    EXPECT_EQ(bytesOf(pnt), secondName ? (Bytes{0x5E, 0x01, 0, 0}) : (Bytes{0x2C, 0x01, 0, 0}));
    fs::remove(disk / "filler");
  }
  ::umount2(disk.c_str(), MNT_DETACH);
}

// Two savers of one record, each in a process namespace of its own, where process numbers say
// nothing of the other: the second's clearing of leftovers must not take the first's new file
// while the first is still writing.
TEST_F(StreamFaults, SaversInTwoProcessNamespaces) {
  if (::geteuid() != 0) GTEST_SKIP() << "new process namespaces need root";
  const fs::path pnt = dir_ / "pnt";
  std::ofstream(pnt, std::ios::binary) << Bytes{1, 0, 0, 0};
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  // saver(value, waits): in a new namespace; the one that waits as its second process (its first
  // only waits), the other as its first, so the waiting one's number is none in the other's.
  auto saver = [&](int value, bool waits) {
    std::fflush(nullptr);
    const pid_t outer = ::fork();
    if (outer != 0) return outer;
    if (::unshare(CLONE_NEWPID) != 0) ::_exit(20);
    const pid_t first = ::fork();  // number 1 there
    if (first != 0) {
      ::close(ready[1]);  // the test hears of a saver that ended early
      int status = 0;
      ::waitpid(first, &status, 0);
      ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 21);
    }
    const pid_t second = waits ? ::fork() : 0;  // number 2 there
    if (second != 0) {
      int status = 0;
      ::waitpid(second, &status, 0);
      ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 22);
    }
    auto out = openFileForWriting(pnt.string());
    if (!out) ::_exit(23);
    out->WriteInt(value);
    if (waits) {
      char byte = 'r';
      ::write(ready[1], &byte, 1);
      if (::read(go[0], &byte, 1) != 1) ::_exit(24);
    }
    out->Close();  // a stream error ends with status 255
    ::_exit(0);
  };
  const pid_t first = saver(2, true);
  char byte;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  const pid_t second = saver(3, false);
  int status = 0;
  ASSERT_EQ(::waitpid(second, &status, 0), second);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "second saver: " << status;
  EXPECT_EQ(bytesOf(pnt), (Bytes{3, 0, 0, 0}));
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  ASSERT_EQ(::waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "first saver: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1)
      << " (255: its new file was taken)";
  EXPECT_EQ(bytesOf(pnt), (Bytes{2, 0, 0, 0}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1) << "nothing left beside pnt";
  for (int* fds : {ready, go}) {
    ::close(fds[0]);
    ::close(fds[1]);
  }
}

}  // namespace

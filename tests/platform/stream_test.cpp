// File streams: the 4-byte integers, short files, opening rules and the stream error.
#include "platform/stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/session.h"
#include "tests/platform/refused_writes.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

class Streams : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own: tests run in parallel processes.
    dir_ = fs::path(TEST_OUTPUT_DIR) / "streams" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  void writeBytes(const char* name, std::vector<unsigned char> bytes) const {
    std::ofstream(path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  std::vector<unsigned char> readBytes(const char* name) const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
};

TEST_F(Streams, IntegersRoundTripLeastSignificantByteFirst) {
  auto out = openFileForWriting(path("pnt"));
  ASSERT_TRUE(out);
  out->WriteInt(350);
  out->WriteInt(-2);
  out->Close();
  EXPECT_EQ(readBytes("pnt"),
            (std::vector<unsigned char>{0x5E, 0x01, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
  auto in = openFile(path("pnt"), true, true);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ReadInt(), 350);
  EXPECT_EQ(in->ReadInt(), -2);
  EXPECT_EQ(in->ReadInt(), 0);  // past the end
  in->Close();
  in->Close();  // a second close does nothing
}

TEST_F(Streams, AShortFileFillsFromTheLowByte) {
  struct Case {
    std::vector<unsigned char> bytes;
    int value;
  };
  for (const Case& c : std::vector<Case>{{{}, 0}, {{0x34}, 0x34}, {{0x34, 0x12, 0x01}, 0x011234}}) {
    writeBytes("short", c.bytes);
    auto in = openFile(path("short"), true, true);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->ReadInt(), c.value) << c.bytes.size() << " bytes";
  }
}

TEST_F(Streams, OpenFileNeedsAnExistingFileAndWritingEmptiesIt) {
  EXPECT_FALSE(openFile(path("absent"), true, true));
  EXPECT_FALSE(fs::exists(path("absent")));  // never created by opening
  fs::create_directories(path("folder"));
  EXPECT_FALSE(openFile(path("folder"), true, true));
  EXPECT_FALSE(openFileForWriting(path("folder")));
  EXPECT_FALSE(openFileForWriting(path("no/such/dir")));

  writeBytes("long", {1, 2, 3, 4, 5, 6, 7, 8});
  auto out = openFileForWriting(path("long"));
  ASSERT_TRUE(out);
  out->WriteInt(7);
  out->Close();
  EXPECT_EQ(readBytes("long"), (std::vector<unsigned char>{7, 0, 0, 0}));
}

TEST_F(Streams, ReadingThenWritingInOneStream) {
  writeBytes("both", {9, 0, 0, 0, 1, 1});
  auto stream = openFile(path("both"), true, true);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->ReadInt(), 9);
  stream->WriteInt(0x0A0B0C0D);
  stream->Close();
  EXPECT_EQ(readBytes("both"), (std::vector<unsigned char>{9, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A}));
}

// What a folder holds: each name with its kind and, for files, their bytes, for links their
// target.
std::map<std::string, std::string> folderListing(const fs::path& dir) {
  std::map<std::string, std::string> listing;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    std::string what;
    if (entry.is_symlink()) {
      what = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      what = "folder";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      what.assign(std::istreambuf_iterator<char>(in), {});
    }
    listing[entry.path().filename().string()] = what;
  }
  return listing;
}

// A file written through openFileForWriting is replaced whole when the stream is closed, and
// nothing else appears beside it: the new bytes go to a file of their own first.
TEST_F(Streams, ReplacingAFileLeavesNothingElse) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& dir, const fs::path& away)> before;
    bool opens;
    std::map<std::string, std::string> dir, away;  // the two folders afterwards
  };
  const std::string fresh{'\x5E', '\x01', '\0', '\0'};
  auto file = [](const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  };
  const std::vector<Case> cases = {
      {"no file", [](auto&, auto&) {}, true, {{"pnt", fresh}}, {}},
      {"a longer file",
       [&](auto& dir, auto&) { file(dir / "pnt", "12345678"); },
       true,
       {{"pnt", fresh}},
       {}},
      {"a link to a file elsewhere: the link stays, the file it names is replaced",
       [&](auto& dir, auto& away) {
         file(away / "record", "old!");
         fs::create_symlink(away / "record", dir / "pnt");
       },
       true,
       {{"pnt", "link to " + (dir_ / "away" / "record").string()}},
       {{"record", fresh}}},
      {"a relative link to a missing file: the file is made",
       [&](auto& dir, auto&) { fs::create_symlink("../away/record", dir / "pnt"); },
       true,
       {{"pnt", "link to ../away/record"}},
       {{"record", fresh}}},
      {"a folder: nothing is written",
       [](auto& dir, auto&) { fs::create_directory(dir / "pnt"); },
       false,
       {{"pnt", "folder"}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = dir_ / "case", away = dir_ / "away";
    fs::remove_all(dir);
    fs::remove_all(away);
    fs::create_directories(dir);
    fs::create_directories(away);
    c.before(dir, away);
    auto out = openFileForWriting((dir / "pnt").string());
    ASSERT_EQ(static_cast<bool>(out), c.opens);
    if (out) {
      out->WriteInt(350);
      out->Close();
    }
    EXPECT_EQ(folderListing(dir), c.dir);
    EXPECT_EQ(folderListing(away), c.away);
  }
}

TEST_F(Streams, ReplacedFileKeepsItsPermissions) {
  writeBytes("pnt", {1, 2, 3, 4});
  fs::permissions(path("pnt"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  auto out = openFileForWriting(path("pnt"));
  ASSERT_TRUE(out);
  out->WriteInt(7);
  out->Close();
  EXPECT_EQ(readBytes("pnt"), (std::vector<unsigned char>{7, 0, 0, 0}));
  EXPECT_EQ(fs::status(path("pnt")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Until the stream is closed the old file stays; a stream given up without Close leaves it.
TEST_F(Streams, OldFileStaysUntilClose) {
  writeBytes("pnt", {9, 9, 9, 9});
  {
    auto out = openFileForWriting(path("pnt"));
    ASSERT_TRUE(out);
    out->WriteInt(350);
    EXPECT_EQ(readBytes("pnt"), (std::vector<unsigned char>{9, 9, 9, 9}));
  }
  EXPECT_EQ(readBytes("pnt"), (std::vector<unsigned char>{9, 9, 9, 9}));
  EXPECT_EQ(folderListing(dir_).size(), 1u) << "the new bytes are gone with the stream";
}

// A write the system refuses, as a full disk would: the stream error ends the program, and the
// old file is whole, with nothing left beside it.
TEST_F(Streams, AFailingWriteKeepsTheOldFile) {
  writeBytes("pnt", {0xFF, 0xFF, 0xFF, 0xFF});
  platform::testing::HeadlessSession session;
  const int status = session.run([&] {
    refused_writes::RefusedWrites refused;
    auto out = openFileForWriting(path("pnt"));
    ASSERT_TRUE(out);
    out->WriteInt(350);
    out->Close();
    ADD_FAILURE() << "the refused write went by unnoticed";
  });
  EXPECT_EQ(status, -1);
  EXPECT_EQ(session.endMessage(), "stream error: cannot write " + path("pnt") + ": File too large");
  EXPECT_EQ(readBytes("pnt"), (std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(folderListing(dir_).size(), 1u) << "no new file is left behind";
}

// The hidden new files beside a record.
std::vector<std::string> newFilesBeside(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& [name, what] : folderListing(dir))
    if (name.starts_with(".pnt.")) names.push_back(name);
  return names;
}

// Saves leave no litter: the new files of earlier saves of the same file go, unless a saver
// still holds one locked, wherever it runs; anything else stays.
TEST_F(Streams, ASaveRemovesNewFilesNoSaverHolds) {
  const std::string self = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool removed;
    enum { kFile, kHeld, kLink, kPipe } kind = kFile;
  };
  const std::vector<Case> cases = {
      {".pnt.4242.0.new", true},
      {".pnt.4242.17.new", true},
      {".pnt." + self + ".3.new", true},
      {".pnt.1.0.new", true},  // a number that runs here says nothing of who made it
      {".pnt.4242.1.new", false, Case::kHeld},  // still being written
      {".pnt.4242.5.new", false, Case::kLink},  // not a file a save makes
      {".pnt.4242.6.new", false, Case::kPipe},
      {".other.4242.0.new", false},  // another file's
      {".pn.4242.0.new", false},
      {"pnt.4242.0.new", false},
      {".pnt.4242.0.new.bak", false},
      {".pnt.4242.0.old", false},
      {".pnt.4242.x.new", false},
      {".pnt.4242..new", false},
      {".pnt.4242.new", false},
      {".pnt.x4242.0.new", false},
      {".pnt.-4242.0.new", false},
      {".pnt.0.0.new", false},
      {".pnt.99999999999.0.new", false},
  };
  fs::create_directories(dir_ / "away");
  writeBytes("away/kept", {7, 7, 7, 7});
  int held = -1;
  for (const Case& c : cases) {
    if (c.kind == Case::kLink) {
      fs::create_symlink(dir_ / "away" / "kept", dir_ / c.name);
    } else if (c.kind == Case::kPipe) {
      ASSERT_EQ(::mkfifo(path(c.name.c_str()).c_str(), 0600), 0);
    } else {
      writeBytes(c.name.c_str(), {1, 2, 3, 4});
    }
    if (c.kind == Case::kHeld) {
      // A lock of its own open file, as a saver holds it, even in this same process.
      held = ::open(path(c.name.c_str()).c_str(), O_WRONLY | O_CLOEXEC);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);
    }
  }
  writeBytes("pnt", {9, 9, 9, 9});

  auto out = openFileForWriting(path("pnt"));
  ASSERT_TRUE(out);
  out->WriteInt(350);
  out->Close();
  ::close(held);
  for (const Case& c : cases)
    EXPECT_EQ(fs::exists(fs::symlink_status(dir_ / c.name)), !c.removed) << c.name;
  EXPECT_EQ(readBytes("pnt"), (std::vector<unsigned char>{0x5E, 0x01, 0, 0}));
  EXPECT_EQ(readBytes("away/kept"), (std::vector<unsigned char>{7, 7, 7, 7}));
}

// A save killed between writing and renaming leaves its new file; the next save takes it away,
// though not while the process that made it still runs.
TEST_F(Streams, TheNewFileOfAKilledSaveGoesWithTheNextSave) {
  writeBytes("pnt", {1, 0, 0, 0});
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::fflush(nullptr);
  const pid_t saver = ::fork();
  if (saver == 0) {
    auto out = openFileForWriting(path("pnt"));
    if (out) out->WriteInt(2);
    ::write(ready[1], "w", 1);
    ::pause();  // killed here, before Close
    ::_exit(0);
  }
  ::close(ready[1]);
  char signal;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  ::close(ready[0]);
  const std::vector<std::string> unfinished = newFilesBeside(dir_);
  EXPECT_EQ(unfinished.size(), 1u);

  auto save = [&](int value) {
    auto out = openFileForWriting(path("pnt"));
    ASSERT_TRUE(out);
    out->WriteInt(value);
    out->Close();
  };
  save(3);
  EXPECT_EQ(newFilesBeside(dir_), unfinished) << "its process still runs";
  ::kill(saver, SIGKILL);
  ::waitpid(saver, nullptr, 0);
  save(4);
  EXPECT_EQ(newFilesBeside(dir_), std::vector<std::string>{});
  EXPECT_EQ(readBytes("pnt"), (std::vector<unsigned char>{4, 0, 0, 0}));
}

// A file with a second link is written in place, so that both names keep one file; a write the
// system refuses there is the stream error all the same.
TEST_F(Streams, AFailingWriteInPlaceIsTheStreamError) {
  writeBytes("pnt", {0xFF, 0xFF, 0xFF, 0xFF});
  fs::create_hard_link(path("pnt"), path("pnt.2"));
  platform::testing::HeadlessSession session;
  const int status = session.run([&] {
    refused_writes::RefusedWrites refused;
    auto out = openFileForWriting(path("pnt"));
    ASSERT_TRUE(out);
    out->WriteInt(350);
    out->Close();
    ADD_FAILURE() << "the refused write went by unnoticed";
  });
  EXPECT_EQ(status, -1);
  EXPECT_EQ(session.endMessage(), "stream error: cannot write " + path("pnt") + ": File too large");
  EXPECT_EQ(fs::hard_link_count(path("pnt")), 2u);
  EXPECT_EQ(folderListing(dir_).size(), 2u) << "no new file is left behind";
}

TEST_F(Streams, AFailedWriteEndsTheProgramWithStatusMinusOne) {
  platform::testing::HeadlessSession session;
  const int status = session.run([&] {
    auto out = openFileForWriting(path("pnt"));
    ASSERT_TRUE(out);
    refused_writes::RefusedWrites refused;
    out->WriteInt(350);
    out->Close();
    ADD_FAILURE() << "the failed write went by unnoticed";
  });
  EXPECT_EQ(status, -1);
  EXPECT_EQ(session.endMessage(), "stream error: cannot write " + path("pnt") + ": File too large");
}

}  // namespace

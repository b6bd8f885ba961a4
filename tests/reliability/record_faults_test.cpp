// Record files the player's disk may hold, beyond the ordinary ones: a file of 1000 bytes, the
// largest negative record, a directory in the file's place and a link to a device that refuses
// every write. Each gives the record it must, and nothing but "pnt" changes on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/refused_writes.h"
#include "tests/support/case_name.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/globals.h"

namespace zinko_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// What a directory holds, apart from the record file: every entry below it with its kind,
// its bytes or link target, and its modification time.
struct Entry {
  fs::file_type type;
  std::string content;
  fs::file_time_type modified;
  bool operator==(const Entry&) const = default;
};
using Listing = std::map<std::string, Entry>;

Listing listingWithoutRecord(const fs::path& dir) {
  Listing listing;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    const fs::path relative = fs::relative(entry.path(), dir);
    if (*relative.begin() == "pnt") continue;
    Entry e{entry.symlink_status().type(), "", {}};
    if (e.type == fs::file_type::symlink) {
      e.content = fs::read_symlink(entry.path()).string();
    } else {
      e.modified = fs::last_write_time(entry.path());
      if (e.type == fs::file_type::regular) {
        std::ifstream in(entry.path(), std::ios::binary);
        e.content.assign(std::istreambuf_iterator<char>(in), {});
      }
    }
    listing.emplace(relative.string(), e);
  }
  return listing;
}

Bytes thousandBytes(std::uint8_t low, std::uint8_t high) {
  Bytes bytes(1000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  bytes[0] = low;
  bytes[1] = high;
  bytes[2] = bytes[3] = 0;
  return bytes;
}

// Files and folders beside the program that a run must leave as they are.
class RecordFaultTest : public ZinkoSessionTest {
 protected:
  void SetUp() override {
    startedIn_ = fs::current_path();
    recordWasThere_ = fs::exists(startedIn_ / "pnt");
    ZinkoSessionTest::SetUp();
    const fs::path dir = recordPath().parent_path();
    std::ofstream(dir / "pnt.old", std::ios::binary) << "an older record";
    std::ofstream(dir / "notes.txt") << "pnt\n";
    fs::create_directory(dir / "saves");
    std::ofstream(dir / "saves" / "pnt", std::ios::binary) << "kept";
  }

  void ExpectNothingElseTouched(const Listing& before) {
    EXPECT_EQ(listingWithoutRecord(recordPath().parent_path()), before);
    EXPECT_EQ(fs::exists(startedIn_ / "pnt"), recordWasThere_)
        << "the record file belongs beside the program";
  }

 private:
  fs::path startedIn_;
  bool recordWasThere_ = false;
};

enum class Before { kFile, kDirectory };

struct FaultCase {
  const char* name;
  Before before;
  Bytes bytes;  // the file's content before the run
  int recordAtStart;
  bool play;                   // a finished Zinko-Speed game with the total 350
  std::optional<Bytes> after;  // nothing: no file could be written
};

// Failure output and test names show the case by its name.
[[maybe_unused]] void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class RecordFaultTableTest : public RecordFaultTest,
                             public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RecordFaultTableTest, RecordAsReadAndWrittenNothingElseTouched) {
  const FaultCase& c = GetParam();
  if (c.before == Before::kFile) writeRecordFile(c.bytes);
  if (c.before == Before::kDirectory) fs::create_directory(recordPath());
  const Listing before = listingWithoutRecord(recordPath().parent_path());

  Script script(session);
  script.waitForScreen(Screen::kMenu).check([&] { EXPECT_EQ(zinko::record, c.recordAtStart); });
  if (c.play) {
    script.speedGameFromMenu(kGameOf350).check([] { EXPECT_EQ(zinko::lastTotal, 350); });
  }
  script.escape();

  EXPECT_EQ(runProgram(script), 0);
  EXPECT_TRUE(script.finished()) << script.current();
  EXPECT_EQ(readRecordFile(), c.after);
  if (c.before == Before::kDirectory) {
    EXPECT_TRUE(fs::is_directory(recordPath()));
    EXPECT_TRUE(fs::is_empty(recordPath())) << "nothing is written inside the directory";
  }
  ExpectNothingElseTouched(before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RecordFaultTableTest,
    ::testing::Values(FaultCase{"ThousandBytesCutToFour", Before::kFile, thousandBytes(0x2C, 0x01),
                                300, false, Bytes{0x2C, 0x01, 0, 0}},
                      FaultCase{"ThousandBytesBeaten", Before::kFile, thousandBytes(0x2C, 0x01),
                                300, true, Bytes{0x5E, 0x01, 0, 0}},
                      FaultCase{"ThousandBytesNotBeaten", Before::kFile, thousandBytes(0xE8, 0x03),
                                1000, true, Bytes{0xE8, 0x03, 0, 0}},
                      FaultCase{"LargestNegative",
                                Before::kFile,
                                {0, 0, 0, 0x80},
                                -2147483647 - 1,
                                true,
                                Bytes{0x5E, 0x01, 0, 0}},
                      FaultCase{"LargestNegativeKept",
                                Before::kFile,
                                {0, 0, 0, 0x80},
                                -2147483647 - 1,
                                false,
                                Bytes{0, 0, 0, 0x80}},
                      FaultCase{
                          "DirectoryNamedPnt", Before::kDirectory, {}, 0, true, std::nullopt}),
    support::caseName);

// "./pnt" leads to a device: it is neither read nor written, the run ends as usual with status 0,
// and one line says which file lost the record and why; the link and everything else stay.
TEST_F(RecordFaultTest, DeviceIsNotWrittenAndTheLossIsSaid) {
  fs::create_symlink("/dev/full", recordPath());
  const Listing before = listingWithoutRecord(recordPath().parent_path());
  Script script(session);
  script.waitForScreen(Screen::kMenu)
      .check([] { EXPECT_EQ(zinko::record, 0); })
      .speedGameFromMenu(kGameOf350)
      .check([] { EXPECT_EQ(zinko::record, 350); })
      .escape();
  ::testing::internal::CaptureStderr();
  const int status = runProgram(script);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(said, "the record was not saved in " + recordPath().lexically_normal().string() +
                      ": not a regular file\n");
  EXPECT_TRUE(fs::is_symlink(recordPath()));
  EXPECT_EQ(fs::read_symlink(recordPath()), "/dev/full");
  ExpectNothingElseTouched(before);
}

// A write that the system refuses, as a full disk would, ends the run with the stream error and
// status -1, and the previous record stays whole.
TEST_F(RecordFaultTest, RefusedWriteKeepsThePreviousRecord) {
  writeRecordFile({0x2C, 0x01, 0, 0});
  const Listing before = listingWithoutRecord(recordPath().parent_path());
  std::optional<refused_writes::RefusedWrites> refused;
  Script script(session);
  script.waitForScreen(Screen::kMenu)
      .speedGameFromMenu(kGameOf350)
      .check([&] {
        EXPECT_EQ(zinko::record, 350);
        refused.emplace();  // from here to the end of the run
      })
      .escape();
  const int status = runProgram(script);
  refused.reset();
  EXPECT_EQ(status, -1);
  EXPECT_EQ(session.endMessage(), "stream error: cannot write ./pnt: File too large");
  EXPECT_EQ(readRecordFile(), (Bytes{0x2C, 0x01, 0, 0}));
  ExpectNothingElseTouched(before);
}

// "./pnt" as a link to a file in another folder: the link stays, the file it names takes the
// new record, and that folder gets nothing else.
TEST_F(RecordFaultTest, LinkedRecordStaysALink) {
  std::string away = (fs::temp_directory_path() / "zinko-away-XXXXXX").string();
  ASSERT_NE(mkdtemp(away.data()), nullptr);
  const fs::path target = fs::path(away) / "record";
  std::ofstream(target, std::ios::binary) << std::string{0x2C, 0x01, 0, 0};
  fs::create_symlink(target, recordPath());
  const Listing before = listingWithoutRecord(recordPath().parent_path());

  Script script(session);
  script.waitForScreen(Screen::kMenu)
      .check([] { EXPECT_EQ(zinko::record, 300); })
      .speedGameFromMenu(kGameOf350)
      .escape();
  EXPECT_EQ(runProgram(script), 0);
  EXPECT_TRUE(fs::is_symlink(recordPath()));
  EXPECT_EQ(fs::read_symlink(recordPath()), target);
  EXPECT_EQ(readRecordFile(), (Bytes{0x5E, 0x01, 0, 0}));
  EXPECT_EQ(std::distance(fs::directory_iterator(away), fs::directory_iterator()), 1);
  ExpectNothingElseTouched(before);
  fs::remove_all(away);
}

}  // namespace
}  // namespace zinko_test

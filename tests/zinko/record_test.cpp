// The record file "./pnt" over whole runs of the program: read at start, written at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/globals.h"

namespace zinko_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What stands at the record path when the program starts; kNoFile prepares nothing.
enum class Before { kNoFile, kFile, kDirectory };

// One whole run: the state of the path before it, the record the program must have read by the
// time the menu shows, and the bytes that must be there afterwards. A record takes four bytes, the
// lowest first.
struct RecordCase {
  const char* name;
  Before before;
  Bytes bytes;      // the file's content before the run
  bool breakAtEnd;  // a directory takes the file's place while the program runs
  int recordAtStart;
  bool play;                   // a finished Zinko-Speed game with the total 350
  std::optional<Bytes> after;  // nothing: no file could be written
};

class RecordFileTest : public ZinkoSessionTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordFileTest, ReadAtStartWrittenAtTheEnd) {
  const RecordCase& c = GetParam();
  if (c.before == Before::kFile) writeRecordFile(c.bytes);
  if (c.before == Before::kDirectory) std::filesystem::create_directory(recordPath());

  Script script(session);
  // Checked before any game is played, so the value can only come from the file or from the
  // program's start.
  script.waitForScreen(Screen::kMenu).check([&] {
    EXPECT_EQ(zinko::record, c.recordAtStart);
    EXPECT_EQ(zinko::lastTotal, 0);
  });
  if (c.play) {
    // The total is confirmed here, so a wrong file at the end points to the saving and not to the
    // game played.
    script.speedGameFromMenu(kGameOf350).check([] { EXPECT_EQ(zinko::lastTotal, 350); });
  }
  if (c.breakAtEnd) {
    // Runs as a script step because the file must still be readable at the start; only the writing
    // at the end meets the directory.
    script.check([&] {
      std::filesystem::remove(recordPath());
      std::filesystem::create_directory(recordPath());
    });
  }
  script.escape();

  // Status 0 is expected in every case, also where the record cannot be saved.
  EXPECT_EQ(runProgram(script), 0);
  EXPECT_TRUE(script.finished()) << script.current();
  // The comparison covers the length too: a longer file must have shrunk to four bytes and a
  // shorter one must have grown.
  EXPECT_EQ(readRecordFile(), c.after);
  if (!c.after) {
    // The directory must survive, neither removed nor replaced by a file.
    EXPECT_TRUE(std::filesystem::is_directory(recordPath()));
  }
}

// Missing high bytes count as zero: 34 12 is read as 0x1234. Bytes after the fourth are dropped:
// 10 27 00 00 AA BB is read as 0x2710 = 10000. The bytes 5D, 5E and 5F followed by 01 are 349, 350
// and 351, one below, equal to and one above the total played, so only 349 is replaced. Four FF
// bytes are -1, which a total of 350 beats.
INSTANTIATE_TEST_SUITE_P(
    Files, RecordFileTest,
    ::testing::Values(
        RecordCase{"NoFile", Before::kNoFile, {}, false, 0, true, Bytes{0x5E, 0x01, 0, 0}},
        RecordCase{"EmptyFile", Before::kFile, {}, false, 0, false, Bytes{0, 0, 0, 0}},
        RecordCase{"ShortFile",
                   Before::kFile,
                   {0x34, 0x12},
                   false,
                   0x1234,
                   false,
                   Bytes{0x34, 0x12, 0, 0}},
        RecordCase{"LongFileIsCut",
                   Before::kFile,
                   {0x10, 0x27, 0, 0, 0xAA, 0xBB},
                   false,
                   10000,
                   false,
                   Bytes{0x10, 0x27, 0, 0}},
        RecordCase{"NegativeRecord",
                   Before::kFile,
                   {0xFF, 0xFF, 0xFF, 0xFF},
                   false,
                   -1,
                   true,
                   Bytes{0x5E, 0x01, 0, 0}},
        RecordCase{"TieLeavesTheRecord",
                   Before::kFile,
                   {0x5E, 0x01, 0, 0},
                   false,
                   350,
                   true,
                   Bytes{0x5E, 0x01, 0, 0}},
        RecordCase{"OneMoreReplacesIt",
                   Before::kFile,
                   {0x5D, 0x01, 0, 0},
                   false,
                   349,
                   true,
                   Bytes{0x5E, 0x01, 0, 0}},
        RecordCase{"LowerTotalKeepsIt",
                   Before::kFile,
                   {0x5F, 0x01, 0, 0},
                   false,
                   351,
                   true,
                   Bytes{0x5F, 0x01, 0, 0}},
        RecordCase{"CannotBeOpened", Before::kDirectory, {}, false, 0, true, std::nullopt},
        RecordCase{"CannotBeWrittenAtTheEnd",
                   Before::kFile,
                   {0x5E, 0x01, 0, 0},
                   true,
                   350,
                   false,
                   std::nullopt}),
    support::caseName);

using RecordFileErrorTest = ZinkoSessionTest;

// "./pnt" leads to a device that reads zeros and refuses every write: it is neither read nor
// written, the run ends as always, and one line says the record was not saved there.
TEST_F(RecordFileErrorTest, ADeviceIsNeitherReadNorWritten) {
  // Opening the path follows the link, so the program meets the device /dev/full and not a file.
  std::filesystem::create_symlink("/dev/full", recordPath());
  Script script(session);
  script.waitForScreen(Screen::kMenu)
      .check([] { EXPECT_EQ(zinko::record, 0) << "no record read from a device"; })
      .escape();
  ::testing::internal::CaptureStderr();
  // The capture spans just this run, so the text examined below is what was written to stderr
  // during it.
  const int status = runProgram(script);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(session.endMessage(), "");
  EXPECT_NE(said.find("the record was not saved in "), std::string::npos) << said;
  EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
  // is_symlink looks at the link itself and does not follow it, so a regular file put in its place
  // would be noticed.
  EXPECT_TRUE(std::filesystem::is_symlink(recordPath())) << "the link is left as it was";
}

}  // namespace
}  // namespace zinko_test

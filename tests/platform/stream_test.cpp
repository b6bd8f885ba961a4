// File streams: the 4-byte integers, short files, opening rules and the stream error.
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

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

TEST(StreamError, AFailedWriteEndsTheProgramWithStatusMinusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto out = openFileForWriting("/dev/full");
        if (out) {
          out->WriteInt(350);
          out->Close();
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(255), "stream error: .*/dev/full");
}

TEST(StreamError, ReadsOfAnEndlessZeroDeviceGiveZero) {
  auto in = openFile("/dev/full", true, true);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ReadInt(), 0);
}

}  // namespace

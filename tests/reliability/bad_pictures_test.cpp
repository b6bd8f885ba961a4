// Each game started with every picture it loads broken in the same way: every load fails and
// gives no picture, and the program still opens its window, takes clicks on every screen and
// ends normally.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/reliability/damaged_pictures.h"
#include "tests/reliability/tours.h"
#include "tests/velmir/headless.h"
#include "tests/zinko/zinko_session.h"
#include "velmir/game.h"
#include "velmir/globals.h"
#include "zinko/game.h"
#include "zinko/globals.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

// A played-out two-player game and the rest of the tour fit well within this.
constexpr int kFrameLimit = 3000;

std::string DamageName(const ::testing::TestParamInfo<Damage>& info) {
  return info.param.name;
}

class VelmirBadPicturesTest : public velmir::test::HeadlessTest,
                              public ::testing::WithParamInterface<Damage> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::string name = (fs::temp_directory_path() / "velmir-pictures-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name;
    placeDamage(GetParam(), dir_, velmirPictureNames());
    fs::current_path(dir_);
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir_);
  }

  fs::path dir_;
};

TEST_P(VelmirBadPicturesTest, LoadsFailAndEveryScreenTakesClicks) {
  VelmirTour tour(session);
  session.setFrameHook([&](int frame) {
    if (frame == 1) {
      const platform::testing::Frame& shown = session.grabFrame();
      EXPECT_EQ(shown.width, velmir::sw);
      EXPECT_EQ(shown.height, velmir::sh);
      EXPECT_NE(velmir::imgs[0], nullptr) << "the white pixel is made, not loaded";
      for (int i = 1; i <= 11; ++i) EXPECT_EQ(velmir::imgs[i], nullptr) << "picture " << i;
    }
    if (frame > kFrameLimit) {
      ADD_FAILURE() << "the tour did not end within " << kFrameLimit << " frames";
      session.stop();
    }
    tour.onFrame(frame);
  });
  EXPECT_EQ(session.run(velmir::Main), 0);
  session.setFrameHook(nullptr);

  EXPECT_TRUE(tour.leaving());
  EXPECT_EQ(tour.screensSeen(), (std::set<std::string>{"start", "2Pl", "game over", "1Pl"}));
  // Cards without a picture take part as usual: a whole game was played out.
  EXPECT_GE(tour.cardsPlayed(), 40);
}

INSTANTIATE_TEST_SUITE_P(Damage, VelmirBadPicturesTest, ::testing::ValuesIn(damageKinds()),
                         DamageName);

class ZinkoBadPicturesTest : public zinko_test::ZinkoSessionTest,
                             public ::testing::WithParamInterface<Damage> {
 protected:
  void SetUp() override {
    ZinkoSessionTest::SetUp();
    placeDamage(GetParam(), recordPath().parent_path(), zinkoPictureNames());
  }
};

TEST_P(ZinkoBadPicturesTest, LoadsFailAndEveryScreenTakesClicks) {
  ZinkoTour tour(session);
  session.setFrameHook([&](int frame) {
    if (frame == 1) {
      const platform::testing::Frame& shown = session.grabFrame();
      EXPECT_EQ(shown.width, zinko_test::kWindowWidth);
      EXPECT_EQ(shown.height, zinko_test::kWindowHeight);
      EXPECT_EQ(zinko::faceImage, nullptr);
      EXPECT_EQ(zinko::backImage, nullptr);
    }
    if (frame > kFrameLimit) {
      ADD_FAILURE() << "the tour did not end within " << kFrameLimit << " frames";
      session.stop();
    }
    tour.onFrame(frame);
  });
  EXPECT_EQ(session.run(zinko::Main), 0);
  session.setFrameHook(nullptr);

  EXPECT_TRUE(tour.leaving());
  EXPECT_EQ(tour.screensSeen(), (std::set<std::string>{"menu", "Zinko-Memory", "Zinko-Speed"}));
  EXPECT_GE(tour.triplesTaken(), 1);
  EXPECT_GE(tour.roundsPlayed(), 2);
  // Leaving from the menu wrote the record as usual.
  EXPECT_EQ(readRecordFile(), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Damage, ZinkoBadPicturesTest, ::testing::ValuesIn(damageKinds()),
                         DamageName);

}  // namespace
}  // namespace reliability

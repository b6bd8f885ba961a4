// The folder the window's place and the choice of speech are kept in, with the state home in a
// sticky folder anyone may write (as /tmp is): only the player's own folder, no link, that no
// one else may write is read or written; any other is left exactly as it was, and one line for
// each file says why nothing was kept. Real players of the machine, each save in a process of
// its own run as that player.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "platform/files/window_state.h"
#include "platform/speech/speech_choice.h"
#include "tests/platform/players.h"
#include "tests/support/case_name.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kId = "org.example.kept";
const std::string kOldWindow = "size 300 200\nmaximised no\nfull-screen no\n";
const std::string kNewWindow = "size 640 480\nmaximised yes\nfull-screen no\n";

enum class Who { kRoot, kA, kB };
// What stands at $XDG_STATE_HOME/<id>: nothing yet, a folder, or a link to the player's own
// folder elsewhere.
enum class Place { kNothing, kFolder, kLinkToPlayersFolder };
// What a folder at that place holds: the two files, or links to the player's own two files.
enum class Holds { kFiles, kLinksToPlayersFiles };

struct FolderCase {
  const char* name;
  Place place;
  Who owner;            // of the folder or the link at the place
  mode_t mode;          // of a folder there
  Holds holds;          // what a folder there holds
  Who player;           // who plays
  const char* refusal;  // the reason said for each file, STATE for the place; empty: both kept
};

[[maybe_unused]] void PrintTo(const FolderCase& c, std::ostream* os) {
  *os << c.name;
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every name under a folder with its owner, mode and what it is: a link by its target, a file by
// its bytes.
std::map<std::string, std::string> tree(const fs::path& top) {
  std::map<std::string, std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
    struct stat info {};
    ::lstat(entry.path().c_str(), &info);
    std::string what = std::to_string(info.st_uid) + " " + std::to_string(info.st_mode & 07777);
    if (entry.is_symlink())
      what += " -> " + fs::read_symlink(entry.path()).string();
    else if (entry.is_regular_file())
      what += " " + bytesOf(entry.path());
    names[fs::relative(entry.path(), top).string()] = what;
  }
  return names;
}

class KeptFolderTest : public ::testing::TestWithParam<FolderCase> {
 protected:
  void SetUp() override {
    std::string why;
    players_ = players::findOrMake(why);
    if (!players_) GTEST_SKIP() << why;
    std::string base = (fs::temp_directory_path() / "kept-folders-XXXXXX").string();
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    base_ = base;
    fs::permissions(base_, fs::perms(0755));  // the players reach the folders inside
  }
  void TearDown() override {
    if (!base_.empty()) fs::remove_all(base_);
  }

  const players::Account* account(Who who) const {
    return who == Who::kA ? &players_->a : who == Who::kB ? &players_->b : nullptr;
  }
  uid_t uid(Who who) const { return who == Who::kRoot ? 0 : account(who)->uid; }
  gid_t gid(Who who) const { return who == Who::kRoot ? 0 : account(who)->gid; }
  void give(const fs::path& path, Who who, mode_t mode) const {
    ASSERT_EQ(::lchown(path.c_str(), uid(who), gid(who)), 0) << path;
    if (!fs::is_symlink(path)) ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }
  void makeFile(const fs::path& path, const std::string& text, Who who) const {
    std::ofstream(path, std::ios::binary) << text;
    give(path, who, 0600);
  }

  std::optional<players::Players> players_;
  fs::path base_;
};

// Bits of the saving process's exit status: what it read back before saving.
constexpr int kReadWindow = 1, kReadSpeech = 2;

TEST_P(KeptFolderTest, OnlyThePlayersOwnFolderIsUsed) {
  const FolderCase& c = GetParam();
  // The state home: sticky, anyone may write it, as /tmp.
  const fs::path stateHome = base_ / "state", place = stateHome / kId, own = base_ / "own";
  fs::create_directory(stateHome);
  give(stateHome, Who::kRoot, 01777);
  // The player's own folder elsewhere, with their window and speech choice.
  fs::create_directory(own);
  give(own, c.player, 0700);
  makeFile(own / "window", kOldWindow, c.player);
  makeFile(own / "speech", "off\n", c.player);
  if (c.place == Place::kLinkToPlayersFolder) {
    fs::create_symlink(own, place);
    give(place, c.owner, 0);
  } else if (c.place == Place::kFolder) {
    fs::create_directory(place);
    for (const char* name : {"window", "speech"}) {
      if (c.holds == Holds::kFiles) {
        makeFile(place / name, name == std::string("window") ? kOldWindow : "off\n", c.owner);
      } else {
        fs::create_symlink(own / name, place / name);
        give(place / name, c.owner, 0);
      }
    }
    give(place, c.owner, c.mode);
  }
  const auto before = tree(base_);

  const players::RunResult run = players::runAs(account(c.player), [&] {
    ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
    const std::string window = platform::detail::placementPath(kId);
    const std::string speech = platform::detail::speechChoicePath(kId);
    const std::optional<platform::detail::WindowPlacement> read =
        platform::detail::loadPlacement(window);
    const bool readSpeech = platform::detail::loadSpeechChoice(speech) == false;
    platform::detail::savePlacement(window, *platform::detail::parsePlacement(kNewWindow));
    platform::detail::saveSpeechChoice(speech, true);
    return (read ? kReadWindow : 0) | (readSpeech ? kReadSpeech : 0);
  });

  const bool kept = c.refusal[0] == '\0';
  const bool hadFiles = c.place != Place::kNothing;
  EXPECT_EQ(run.status, kept && hadFiles ? kReadWindow | kReadSpeech : 0)
      << "what was read back (1: the window's place, 2: the speech choice); said: " << run.said;
  if (!kept) {
    std::string why = c.refusal;
    why.replace(why.find("STATE"), 5, place.string());
    EXPECT_EQ(run.said, "the window's place was not kept in " + (place / "window").string() + ": " +
                            why + "\nthe choice of speech was not kept in " +
                            (place / "speech").string() + ": " + why + "\n");
    EXPECT_EQ(tree(base_), before) << "nothing is read, written, made or moved";
    return;
  }
  EXPECT_EQ(run.said, "");
  EXPECT_EQ(bytesOf(place / "window"), kNewWindow);
  EXPECT_EQ(bytesOf(place / "speech"), "on\n");
  struct stat folder {};
  ASSERT_EQ(::lstat(place.c_str(), &folder), 0);
  EXPECT_TRUE(S_ISDIR(folder.st_mode));
  EXPECT_EQ(folder.st_uid, uid(c.player));
  if (!hadFiles) EXPECT_EQ(folder.st_mode & 07777, 0700u) << "a new folder is the player's alone";
  EXPECT_EQ(bytesOf(own / "window"), kOldWindow) << "the player's other folder is not touched";
}

using enum Who;
using enum Place;
using enum Holds;

INSTANTIATE_TEST_SUITE_P(
    StateHomes, KeptFolderTest,
    ::testing::Values(
        FolderCase{"NoFolderYet", kNothing, kA, 0, kFiles, kA, ""},
        FolderCase{"PlayersOwnFolder", kFolder, kA, 0700, kFiles, kA, ""},
        FolderCase{"PlayersOwnFolderOthersMayRead", kFolder, kA, 0755, kFiles, kA, ""},
        FolderCase{"RootsOwnFolder", kFolder, kRoot, 0700, kFiles, kRoot, ""},
        // Another user's link to the player's folder would have the player's files replaced.
        FolderCase{"OtherPlayersLinkToThePlayersFolder", kLinkToPlayersFolder, kB, 0, kFiles, kA,
                   "its folder STATE is a link"},
        FolderCase{"OtherPlayersLinkToRootsFolder", kLinkToPlayersFolder, kB, 0, kFiles, kRoot,
                   "its folder STATE is a link"},
        FolderCase{"PlayersOwnLink", kLinkToPlayersFolder, kA, 0, kFiles, kA,
                   "its folder STATE is a link"},
        // Another user's folder open to all, holding their links to the player's files.
        FolderCase{"OtherPlayersOpenFolderOfLinks", kFolder, kB, 0777, kLinksToPlayersFiles, kA,
                   "its folder STATE belongs to someone else"},
        FolderCase{"OtherPlayersOpenFolderOfLinksForRoot", kFolder, kB, 0777, kLinksToPlayersFiles,
                   kRoot, "its folder STATE belongs to someone else"},
        FolderCase{"OtherPlayersPrivateFolderForRoot", kFolder, kB, 0700, kFiles, kRoot,
                   "its folder STATE belongs to someone else"},
        FolderCase{"PlayersFolderAnyoneMayWrite", kFolder, kA, 0777, kFiles, kA,
                   "others may write in its folder STATE"},
        FolderCase{"PlayersFolderTheGroupMayWrite", kFolder, kA, 0770, kFiles, kA,
                   "others may write in its folder STATE"},
        FolderCase{"PlayersStickyFolderAnyoneMayWrite", kFolder, kA, 01777, kFiles, kA,
                   "others may write in its folder STATE"}),
    support::caseName);

}  // namespace

// Files replaced in folders that players share: a save changes the bytes and nothing else, so
// the file keeps its owner, group and mode, its other names and its links; it is replaced whole
// through a new file where that can hold, and written in place where it cannot.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "platform/files/file_access.h"
#include "tests/platform/players.h"
#include "tests/support/case_name.h"

namespace {

namespace fs = std::filesystem;

enum class Who { kRoot, kA, kB };
enum class Group { kOwn, kShared };  // the owner's own group, or the one both players are in
enum class Record { kNone, kFile, kHardLink, kLinkToFile, kLinkToItself, kLinkLoop };
enum class Outcome { kReplaced, kInPlace, kCreated, kNoStream };

struct SharingCase {
  const char* name;
  mode_t folderMode;
  Who folderOwner;
  Group folderGroup;
  Record record;
  Who fileOwner;  // of the record file (the one a link names)
  Group fileGroup;
  mode_t fileMode;
  Who saver;
  Outcome outcome;
  Group createdGroup = Group::kOwn;  // a file made by the save: the saver's group or the shared
  Who linkOwner = Who::kRoot;        // of a link at the record's place
  const char* refusal = "";          // why no stream, as the player is told
};

[[maybe_unused]] void PrintTo(const SharingCase& c, std::ostream* os) {
  *os << c.name;
}

const std::string kOld{0x2C, 0x01, 0, 0}, kNew{0x5E, 0x01, 0, 0}, kNext{0x5F, 0x01, 0, 0};

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every name in a folder with its kind: a link by its target, anything else by its bytes.
std::map<std::string, std::string> listing(const fs::path& dir) {
  std::map<std::string, std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    names[entry.path().filename().string()] = entry.is_symlink()
                                                  ? "-> " + fs::read_symlink(entry.path()).string()
                                                  : bytesOf(entry.path());
  return names;
}

class SharedFolderTest : public ::testing::TestWithParam<SharingCase> {
 protected:
  void SetUp() override {
    std::string why;
    players_ = players::findOrMake(why);
    if (!players_) GTEST_SKIP() << why;
    std::string base = (fs::temp_directory_path() / "stream-sharing-XXXXXX").string();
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
  gid_t gid(Who who, Group group) const {
    if (group == Group::kShared) return players_->shared;
    return who == Who::kRoot ? 0 : account(who)->gid;
  }
  // A folder or file given to its owner, with its mode set after (an owner change drops set-id
  // bits).
  void give(const fs::path& path, Who who, Group group, mode_t mode) const {
    ASSERT_EQ(::chown(path.c_str(), uid(who), gid(who, group)), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }

  std::optional<players::Players> players_;
  fs::path base_;
};

TEST_P(SharedFolderTest, SaveChangesTheBytesAndNothingElse) {
  const SharingCase& c = GetParam();
  const fs::path folder = base_ / "shared", away = base_ / "away", pnt = folder / "pnt";
  fs::create_directory(folder);
  fs::create_directory(away);
  give(away, Who::kA, Group::kOwn, 0755);
  const fs::path file = c.record == Record::kLinkToFile ? away / "record" : pnt;
  if (c.record == Record::kFile || c.record == Record::kHardLink ||
      c.record == Record::kLinkToFile) {
    std::ofstream(file, std::ios::binary) << kOld;
    give(file, c.fileOwner, c.fileGroup, c.fileMode);
  }
  if (c.record == Record::kHardLink) fs::create_hard_link(pnt, folder / "pnt.2");
  if (c.record == Record::kLinkToFile) {
    fs::create_symlink(file, pnt);
    ASSERT_EQ(::lchown(pnt.c_str(), uid(c.linkOwner), gid(c.linkOwner, Group::kOwn)), 0);
  }
  if (c.record == Record::kLinkToItself) fs::create_symlink("pnt", pnt);
  if (c.record == Record::kLinkLoop) {
    fs::create_symlink("loop", pnt);
    fs::create_symlink("pnt", folder / "loop");
  }
  give(folder, c.folderOwner, c.folderGroup, c.folderMode);
  auto before = listing(folder);
  struct stat old {};
  const bool existed = ::stat(file.c_str(), &old) == 0;

  const players::SaveResult saved = players::saveAs(account(c.saver), pnt.string(), 350);
  EXPECT_EQ(saved.status, 0) << saved.said;
  EXPECT_EQ(saved.said, c.refusal);
  EXPECT_EQ(saved.opened, c.outcome != Outcome::kNoStream);

  if (c.outcome == Outcome::kNoStream) {
    EXPECT_EQ(listing(folder), before) << "the links stay as they were";
    if (existed) {
      EXPECT_EQ(bytesOf(file), kOld) << "the file a link names stays as it was";
    }
    EXPECT_EQ(listing(away).size(), c.record == Record::kLinkToFile ? 1u : 0u);
    return;
  }
  struct stat now {};
  ASSERT_EQ(::stat(file.c_str(), &now), 0);
  EXPECT_EQ(bytesOf(file), kNew);
  if (c.outcome == Outcome::kCreated) {
    EXPECT_EQ(now.st_uid, uid(c.saver));
    EXPECT_EQ(now.st_gid, gid(c.saver, c.createdGroup));
    EXPECT_EQ(now.st_mode & 07777, 0644u) << "as the saver's umask makes it";
    before["pnt"] = kNew;
  } else {
    ASSERT_TRUE(existed);
    EXPECT_EQ(now.st_uid, old.st_uid) << "owner kept";
    EXPECT_EQ(now.st_gid, old.st_gid) << "group kept";
    EXPECT_EQ(now.st_mode & 07777, old.st_mode & 07777) << "mode kept";
    // The old file itself written, or a new file in its place.
    EXPECT_EQ(now.st_ino == old.st_ino, c.outcome == Outcome::kInPlace)
        << (c.outcome == Outcome::kInPlace ? "replaced, not written in place"
                                           : "written in place, not replaced");
    for (auto& [name, content] : before)
      if (content == kOld) content = kNew;  // the record under every name it has
  }
  EXPECT_EQ(listing(folder), before) << "nothing else changes, and no new file is left";
  EXPECT_EQ(listing(away).size(), c.record == Record::kLinkToFile ? 1u : 0u);

  // The file's owner can still save after another player did.
  if (c.outcome != Outcome::kCreated && c.fileOwner == Who::kA) {
    const players::SaveResult next = players::saveAs(&players_->a, pnt.string(), 351);
    EXPECT_TRUE(next.opened && next.status == 0) << "the owner's next save: " << next.said;
    EXPECT_EQ(bytesOf(file), kNext);
  }
}

using enum Who;
using enum Group;
using enum Record;
using enum Outcome;
using platform::detail::kForeignLink;

INSTANTIATE_TEST_SUITE_P(
    Folders, SharedFolderTest,
    ::testing::Values(
        // A group's folder: the other player's save cannot give a new file to the owner.
        SharingCase{"GroupFolder", 0775, kRoot, kShared, kFile, kA, kShared, 0664, kB, kInPlace},
        SharingCase{"SetGroupIdFolder", 02775, kRoot, kShared, kFile, kA, kShared, 0664, kB,
                    kInPlace},
        SharingCase{"StickyFolder", 01777, kRoot, kOwn, kFile, kA, kOwn, 0666, kB, kInPlace},
        // The owner's own save, or root's, can keep owner, group and mode on a new file.
        SharingCase{"SetGroupIdFolderOwnersSave", 02775, kRoot, kShared, kFile, kA, kShared, 0664,
                    kA, kReplaced},
        SharingCase{"OwnersSaveKeepsTheSharedGroup", 0775, kA, kOwn, kFile, kA, kShared, 0640, kA,
                    kReplaced},
        SharingCase{"RootsSaveKeepsThePlayer", 0775, kRoot, kShared, kFile, kA, kShared, 0664,
                    kRoot, kReplaced},
        SharingCase{"HardLink", 0755, kA, kOwn, kHardLink, kA, kOwn, 0644, kA, kInPlace},
        SharingCase{"LinkToAFile", 0755, kA, kOwn, kLinkToFile, kA, kOwn, 0600, kA, kReplaced},
        SharingCase{"LinkToItself", 0755, kA, kOwn, kLinkToItself, kA, kOwn, 0, kA, kNoStream, kOwn,
                    kRoot, "Too many levels of symbolic links"},
        SharingCase{"LinkLoop", 0755, kA, kOwn, kLinkLoop, kA, kOwn, 0, kA, kNoStream, kOwn, kRoot,
                    "Too many levels of symbolic links"},
        // A link in a sticky folder anyone may write is followed only when it is the saver's
        // own or the folder owner's, whatever the machine's own guard is set to.
        SharingCase{"OtherPlayersLinkInStickyFolder", 01777, kRoot, kOwn, kLinkToFile, kA, kOwn,
                    0600, kA, kNoStream, kOwn, kB, kForeignLink},
        SharingCase{"PlayersLinkInStickyFolderForRoot", 01777, kRoot, kOwn, kLinkToFile, kA, kOwn,
                    0600, kRoot, kNoStream, kOwn, kB, kForeignLink},
        SharingCase{"OwnLinkInStickyFolder", 01777, kRoot, kOwn, kLinkToFile, kA, kOwn, 0600, kA,
                    kReplaced, kOwn, kA},
        SharingCase{"FolderOwnersLinkInStickyFolder", 01777, kB, kOwn, kLinkToFile, kA, kOwn, 0600,
                    kA, kReplaced, kOwn, kB},
        SharingCase{"RootsLinkInRootsStickyFolder", 01777, kRoot, kOwn, kLinkToFile, kA, kOwn, 0600,
                    kA, kReplaced, kOwn, kRoot},
        SharingCase{"OtherPlayersLinkInFolderNotSticky", 0777, kRoot, kOwn, kLinkToFile, kA, kOwn,
                    0600, kA, kReplaced, kOwn, kB},
        SharingCase{"OtherPlayersLinkInStickyGroupFolder", 01775, kRoot, kShared, kLinkToFile, kA,
                    kOwn, 0600, kA, kReplaced, kOwn, kB},
        SharingCase{"ReadOnlyFolderWritableFile", 0555, kA, kOwn, kFile, kA, kOwn, 0644, kA,
                    kInPlace},
        SharingCase{"NoRecordYet", 0775, kRoot, kShared, kNone, kA, kOwn, 0, kB, kCreated, kOwn},
        SharingCase{"NoRecordYetSetGroupIdFolder", 02775, kRoot, kShared, kNone, kA, kOwn, 0, kB,
                    kCreated, kShared}),
    support::caseName);

// A record the folder will not rename over (here a file mounted on it): the bytes go to the
// file in place, and no new file stays behind.
TEST(RefusedRename, TheFileIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file over the record needs root";
  std::string base = (fs::temp_directory_path() / "stream-rename-XXXXXX").string();
  ASSERT_NE(::mkdtemp(base.data()), nullptr);
  const fs::path pnt = fs::path(base) / "pnt", mounted = fs::path(base) / "mounted";
  std::ofstream(pnt, std::ios::binary) << kOld;
  std::ofstream(mounted, std::ios::binary) << kOld;
  if (::mount(mounted.c_str(), pnt.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    fs::remove_all(base);
    GTEST_SKIP() << "cannot mount a file here: " << std::strerror(errno);
  }
  const players::SaveResult saved = players::saveAs(nullptr, pnt.string(), 350);
  EXPECT_EQ(bytesOf(pnt), kNew);
  const auto names = listing(base);
  ::umount2(pnt.c_str(), MNT_DETACH);
  EXPECT_EQ(saved.status, 0) << saved.said;
  EXPECT_EQ(names.size(), 2u) << "no new file left beside the record";
  EXPECT_EQ(bytesOf(mounted), kNew);
  EXPECT_EQ(bytesOf(pnt), kOld) << "the file under the mount was never touched";
  fs::remove_all(base);
}

}  // namespace

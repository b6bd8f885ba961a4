/*
 * Keeps two system accounts and a group they share, and runs code as either of them in a forked
 * child. Accounts are looked up first, made with the system's tools when missing, and looked up
 * again, so the lookup decides and not the tool's exit status. The child hands back just an exit
 * status and its standard error through a pipe; whatever the body changes in memory stays in the
 * child. The save helper is one such body, whose special exit status is turned back into a field
 * of its result.
 */
#include "tests/platform/players.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/stream.h"

namespace players {

namespace {

constexpr const char* kGroup = "cgrec_g";
// Exit statuses with a meaning to the parent: 3 comes from the body in saveAs, 4 from the child in
// runAs before any body starts.
constexpr int kNoStream = 3, kCannotBecome = 4;

std::optional<gid_t> groupId(const char* name) {
  const group* found = ::getgrnam(name);
  if (!found) return std::nullopt;
  return found->gr_gid;
}

std::optional<Account> account(const char* name) {
  const passwd* found = ::getpwnam(name);
  if (!found) return std::nullopt;
  Account account{name, found->pw_uid, found->pw_gid, {}};
  // With room for no groups, the first call just stores the number needed in `count`; the second
  // fills the list.
  int count = 0;
  ::getgrouplist(name, account.gid, nullptr, &count);
  account.groups.resize(count);
  ::getgrouplist(name, account.gid, account.groups.data(), &count);
  account.groups.resize(count);
  return account;
}

// Runs a command of the system's user administration, its output kept out of the test's.
bool run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::optional<Account> findOrMakeAccount(const char* name, gid_t shared) {
  if (!account(name)) {
    // Another test program may make the same player at the same moment: look again after.
    run(std::string("useradd --no-create-home --user-group --shell /usr/sbin/nologin --groups ") +
        kGroup + " " + name);
  }
  std::optional<Account> found = account(name);
  if (found &&
      std::find(found->groups.begin(), found->groups.end(), shared) == found->groups.end()) {
    // `groups` is a snapshot, so the account is read again after the change.
    run(std::string("usermod --append --groups ") + kGroup + " " + name);
    found = account(name);
  }
  return found;
}

bool inGroup(const Account& who, gid_t group) {
  return std::find(who.groups.begin(), who.groups.end(), group) != who.groups.end();
}

}  // namespace

std::optional<Players> findOrMake(std::string& why) {
  if (::geteuid() != 0) {
    why = "acting as two players needs root (to make them and to become them)";
    return std::nullopt;
  }
  if (!groupId(kGroup)) run(std::string("groupadd ") + kGroup);
  const std::optional<gid_t> shared = groupId(kGroup);
  if (!shared) {
    why = std::string("cannot make the group ") + kGroup + " (groupadd)";
    return std::nullopt;
  }
  const std::optional<Account> a = findOrMakeAccount("cgrec_a", *shared);
  const std::optional<Account> b = findOrMakeAccount("cgrec_b", *shared);
  if (!a || !b || !inGroup(*a, *shared) || !inGroup(*b, *shared)) {
    why = std::string("cannot make the players cgrec_a and cgrec_b in ") + kGroup + " (useradd)";
    return std::nullopt;
  }
  return Players{*a, *b, *shared};
}

RunResult runAs(const Account* who, const std::function<int()>& body) {
  int said[2];
  if (::pipe(said) != 0) return {};
  std::fflush(nullptr);  // nothing buffered twice
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(said[1], STDERR_FILENO);
    ::close(said[0]);
    ::close(said[1]);
    // The user id goes last: once root is given up, the process may no longer set its groups or
    // group id.
    if (who && (::setgroups(who->groups.size(), who->groups.data()) != 0 ||
                ::setresgid(who->gid, who->gid, who->gid) != 0 ||
                ::setresuid(who->uid, who->uid, who->uid) != 0))
      ::_exit(kCannotBecome);
    ::umask(022);
    const int status = body();
    // _exit flushes no stdio buffers and runs no exit handlers, which belong to the parent's copy
    // of the program.
    std::fflush(stderr);
    ::_exit(status);
  }
  ::close(said[1]);
  RunResult result;
  char buffer[256];
  // Reading ends when the last write end closes, hence the parent's own close above. Draining
  // before waitpid keeps a child with much to say from blocking on a full pipe.
  for (ssize_t got; (got = ::read(said[0], buffer, sizeof buffer)) > 0;)
    result.said.append(buffer, got);
  ::close(said[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return result;
  // A child killed by a signal reports as a shell would: signal 11 gives 139.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (result.status == kCannotBecome) result.said += "cannot act as " + who->name;
  return result;
}

SaveResult saveAs(const Account* who, const std::string& path, int value) {
  const RunResult run = runAs(who, [&] {
    std::string why;
    auto stream = platform::openFileForWriting(path, &why);
    if (!stream) {
      std::fputs(why.c_str(), stderr);  // what the game tells the player
      return kNoStream;
    }
    stream->WriteInt(value);
    stream->Close();  // a stream error ends this process with status -1
    return 0;
  });
  SaveResult result;
  result.status = run.status;
  result.said = run.said;
  result.opened = result.status != kNoStream;
  // A refused opening is an answer, not a failed process: status 3 becomes `opened` false with
  // status 0, and `said` holds the reason.
  if (result.status == kNoStream) result.status = 0;
  return result;
}

}  // namespace players

#pragma once
// Two real players of one machine and a group they share, for tests where who owns a file
// matters: made when missing (which needs root, as acting as them does), and a save run as one
// of them in a process of its own.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace players {

struct Account {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;              // the player's own group
  std::vector<gid_t> groups;  // every group the player is in
};

struct Players {
  Account a, b;
  gid_t shared = 0;  // a group both are in
};

// The two players, or nothing with the reason in `why`.
std::optional<Players> findOrMake(std::string& why);

// What a save run as someone else did.
struct SaveResult {
  int status = -1;  // exit status of the saving process
  bool opened = false;
  std::string said;  // what it wrote on standard error; without a stream, the reason
};

// Writes `value` to `path` through the platform's own stream, as `who` with the usual umask 022;
// as the test's own user when `who` is null.
SaveResult saveAs(const Account* who, const std::string& path, int value);

// What `body` did, run as `who` (the test's own user when null) in a process of its own with the
// usual umask 022: its exit status (that of `body`, 0 when it returns) and what it wrote on
// standard error.
struct RunResult {
  int status = -1;
  std::string said;
};
RunResult runAs(const Account* who, const std::function<int()>& body);

}  // namespace players

#pragma once
// A disk that refuses new bytes, without needing one: while a RefusedWrites is in force, no file
// of this process may grow past 2 bytes (the system's file size limit), so a 4-byte file cannot
// be written, as on a full disk. Keep it to the few calls that should meet the refusal.
#include <sys/resource.h>

#include <csignal>

namespace refused_writes {

class RefusedWrites {
 public:
  RefusedWrites() {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    signalBefore_ = std::signal(SIGXFSZ, SIG_IGN);  // a refused write then fails with an error
    rlimit limit = before_;
    limit.rlim_cur = 2;  // the hard limit stays, so the old one can come back
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~RefusedWrites() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, signalBefore_);
  }
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;

 private:
  rlimit before_{};
  void (*signalBefore_)(int) = SIG_DFL;
};

}  // namespace refused_writes

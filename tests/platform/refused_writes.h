#pragma once
// A disk that refuses new bytes, without needing one: in a death test's child no file may grow
// past 2 bytes (the system's file size limit), so a 4-byte file cannot be written, as on a full
// disk. The child's standard error, captured in a file that would be refused as well, goes to a
// named pipe instead, which the test reads once the child has gone.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace refused_writes {

class RefusedWrites {
 public:
  // Made in the test and again in the child before the death test's statement runs; both hold
  // the same pipe in `folder` open for reading, so what the child says waits there for the
  // test. The pipe is named after the test's process, which the child learns from its
  // environment.
  explicit RefusedWrites(const std::string& folder) {
    ::setenv(kTestProcess, std::to_string(::getpid()).c_str(), 0);  // the child keeps the test's
    path_ = folder + "/refused-writes." + std::getenv(kTestProcess) + ".pipe";
    ::mkfifo(path_.c_str(), 0600);  // the child finds it made already
    reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  ~RefusedWrites() {
    if (reader_ >= 0) ::close(reader_);
  }
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;

  // In the child: standard error to the pipe, and from now on no file grows past 2 bytes.
  void begin() const {
    const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::dup2(writer, 2);
    std::signal(SIGXFSZ, SIG_IGN);  // a refused write then fails with an error
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 2;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }

  // In the test, once the child has gone: what it wrote to standard error.
  std::string said() {
    std::string text;
    char buffer[512];
    for (ssize_t got; reader_ >= 0 && (got = ::read(reader_, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(got));
    ::unlink(path_.c_str());
    ::unsetenv(kTestProcess);
    return text;
  }

 private:
  static constexpr const char* kTestProcess = "REFUSED_WRITES_TEST_PROCESS";
  std::string path_;
  int reader_ = -1;
};

}  // namespace refused_writes

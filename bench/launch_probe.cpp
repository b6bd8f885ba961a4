// Starts a program with the present probe preloaded and prints the wall time from the start of
// the process to the frame the probe waited for, and the peak resident size there.
// usage: launch_probe PROBE_LIBRARY FRAMES|MILLISECONDSms PROGRAM [ARGS...]
// (a number with "ms" waits that long after the first frame shown instead of counting frames)
// prints: "<milliseconds> <peak KiB> <CPU milliseconds of the program to then>"
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: launch_probe PROBE_LIBRARY FRAMES PROGRAM [ARGS...]\n");
    return 2;
  }
  char out[] = "/tmp/probe-XXXXXX";
  int fd = mkstemp(out);
  if (fd < 0) return 1;
  close(fd);
  setenv("LD_PRELOAD", argv[1], 1);
  const std::string when = argv[2];
  if (when.size() > 2 && when.ends_with("ms")) {
    setenv("PROBE_FRAMES", "1", 1);
    setenv("PROBE_MS", when.substr(0, when.size() - 2).c_str(), 1);
  } else {
    setenv("PROBE_FRAMES", argv[2], 1);
  }
  setenv("PROBE_OUT", out, 1);

  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  // What the program prints goes with its errors, apart from the figures printed here.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[3], &actions, nullptr, argv + 3, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "launch_probe: cannot start %s: %s\n", argv[3], std::strerror(spawned));
    return 1;
  }
  int status = 0;
  waitpid(child, &status, 0);
  long long shownNs = 0, cpuNs = 0;
  long peakKiB = 0;
  std::FILE* file = std::fopen(out, "r");
  bool read = file && std::fscanf(file, "%lld %ld %lld", &shownNs, &peakKiB, &cpuNs) == 3;
  if (file) std::fclose(file);
  std::remove(out);
  if (!read) {
    if (WIFSIGNALED(status))
      std::fprintf(stderr, "launch_probe: %s was killed by signal %d (%s) before its frame\n",
                   argv[3], WTERMSIG(status), strsignal(WTERMSIG(status)));
    else
      std::fprintf(stderr, "launch_probe: %s ended with status %d before its frame\n", argv[3],
                   WEXITSTATUS(status));
    return 1;
  }
  const long long startNs = start.tv_sec * 1000000000LL + start.tv_nsec;
  std::printf("%.3f %ld %.3f\n", (shownNs - startNs) / 1e6, peakKiB, cpuNs / 1e6);
  return 0;
}

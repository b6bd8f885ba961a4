// Preloaded into a game for start-up and memory figures: at the Nth shown frame (PROBE_FRAMES),
// or once PROBE_MS milliseconds have passed since the first (a still screen shows no frames, so
// time is what counts there; checked whenever the game reads its window messages or waits for
// them, a wait cut short at that time), it writes the
// monotonic time, the peak resident size and the CPU time used to the file named by PROBE_OUT and
// ends the process. The game itself is not changed; this library only wraps SDL_RenderPresent and
// the event pump. With PROBE_LOG set instead, it only appends the monotonic time of every frame
// shown to the file it names, one line each, and the game runs on.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

long peakResidentKiB() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
  std::fclose(status);
  return kib;
}

long long nowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

long setting(const char* name) {
  const char* text = std::getenv(name);
  return text ? std::strtol(text, nullptr, 10) : 0;
}

long long firstShownNs = 0;

[[noreturn]] void report() {
  if (const char* out = std::getenv("PROBE_OUT")) {
    if (std::FILE* file = std::fopen(out, "w")) {
      timespec cpu{};
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
      std::fprintf(file, "%lld %ld %lld\n", nowNs(), peakResidentKiB(),
                   cpu.tv_sec * 1000000000LL + cpu.tv_nsec);
      std::fclose(file);
    }
  }
  _exit(0);
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static long frames = 0;
  static const long wanted = std::max(1L, setting("PROBE_FRAMES"));
  real(renderer);
  if (const char* log = std::getenv("PROBE_LOG")) {
    if (std::FILE* file = std::fopen(log, "a")) {
      std::fprintf(file, "%lld\n", nowNs());
      std::fclose(file);
    }
    return;
  }
  if (firstShownNs == 0) firstShownNs = nowNs();
  if (++frames >= wanted && setting("PROBE_MS") == 0) report();
}

namespace {

void reportWhenTimeIsUp() {
  static const long long wantedNs = setting("PROBE_MS") * 1000000LL;
  if (wantedNs > 0 && firstShownNs > 0 && nowNs() - firstShownNs >= wantedNs) report();
}

}  // namespace

extern "C" int SDL_PollEvent(SDL_Event* event) {
  using Poll = int (*)(SDL_Event*);
  static Poll real = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
  reportWhenTimeIsUp();
  return real(event);
}

// A still screen sleeps in this wait: it ends at the reporting time at the latest.
extern "C" int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
  using Wait = int (*)(SDL_Event*, int);
  static Wait real = reinterpret_cast<Wait>(dlsym(RTLD_NEXT, "SDL_WaitEventTimeout"));
  static const long long wantedNs = setting("PROBE_MS") * 1000000LL;
  reportWhenTimeIsUp();
  if (wantedNs > 0 && firstShownNs > 0) {
    const long long leftMs = (firstShownNs + wantedNs - nowNs()) / 1000000 + 1;
    if (timeout < 0 || leftMs < timeout) timeout = static_cast<int>(std::max(0LL, leftMs));
  }
  const int got = real(event, timeout);
  reportWhenTimeIsUp();
  return got;
}

extern "C" void SDL_PumpEvents() {
  using Pump = void (*)();
  static Pump real = reinterpret_cast<Pump>(dlsym(RTLD_NEXT, "SDL_PumpEvents"));
  reportWhenTimeIsUp();
  real();
}

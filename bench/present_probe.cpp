// Preloaded into a game for start-up and memory figures: at the Nth shown frame it writes the
// monotonic time and the peak resident size to the file named by PROBE_OUT and ends the process.
// The game itself is not changed; this library only wraps SDL_RenderPresent.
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

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static long frames = 0;
  static const long wanted = [] {
    const char* text = std::getenv("PROBE_FRAMES");
    return text ? std::max(1L, std::strtol(text, nullptr, 10)) : 1L;
  }();
  real(renderer);
  if (++frames < wanted) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (const char* out = std::getenv("PROBE_OUT")) {
    if (std::FILE* file = std::fopen(out, "w")) {
      std::fprintf(file, "%lld %ld\n", now.tv_sec * 1000000000LL + now.tv_nsec, peakResidentKiB());
      std::fclose(file);
    }
  }
  _exit(0);
}

#include "platform/process.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/frame/state.h"
#include "platform/sound/sound_inside.h"
#include "platform/speech/speech_process.h"

namespace platform {

namespace {

detail::ProgramPlace& place() {
  return detail::state().program;
}

// The running program's own file, links resolved, so an installed link finds its files.
std::filesystem::path ownExecutable(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self;
  std::filesystem::path given = std::filesystem::canonical(argv0 ? argv0 : "", error);
  return error ? std::filesystem::path() : given;
}

}  // namespace

const std::string& programDirectory() {
  return place().directory;
}
const std::string& programName() {
  return place().name;
}

int runProgram(int argc, char** argv, void (*entry)()) {
  // The game's speech process is this program started again: it does nothing else.
  detail::runSpeechProcessIfAsked(argc, argv);
  std::filesystem::path self = ownExecutable(argc > 0 ? argv[0] : nullptr);
  if (!self.empty()) {
    place().directory = self.parent_path().string();
    place().name = self.filename().string();
    std::error_code error;
    std::filesystem::current_path(self.parent_path(), error);
    // Everything the game reads and writes is taken beside it: elsewhere it would find nothing
    // of its own, or write where it should not.
    if (error)
      detail::leaveProgram(1, "cannot enter " + place().directory + ": " + error.message());
  } else if (argc > 0 && argv[0]) {
    place().name = std::filesystem::path(argv[0]).filename().string();
  }
  for (int i = 1; i < argc; ++i) {
    if (argv[i] && (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)) {
      std::printf(
          "usage: %s [--speech | --no-speech] [--sound | --no-sound]\n"
          "  --speech     say what happens, through the desktop's speech service\n"
          "  --no-speech  stay silent, whatever the desktop or the last run chose\n"
          "  --sound      play sounds, whatever the last run chose (the default)\n"
          "  --no-sound   play no sound, whatever the last run chose\n"
          "  --help       show this and end\n"
          "In the game: F1 help, F11 full screen, Ctrl+S speech on or off, M sound on or off.\n"
          "With speech on: Ctrl alone stops speaking, R says the last line again (again: the\n"
          "ones before it), Page Up and Page Down make speech faster and slower.\n",
          place().name.c_str());
      detail::leaveProgram(0);
    }
  }
  catchStopSignals();
  // Before any thread of the platform's starts: the sound's start sets the environment.
  detail::startSound(argc, argv);
  detail::startSpeech(argc, argv);
  entry();
  endProgram();
}

void endProgram() {
  detail::leaveProgram(0);
}

namespace detail {

void leaveProgram(int status, const std::string& message) {
  std::fflush(stdout);
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  if (seams().leaving) seams().leaving(status, message);
  std::fflush(nullptr);
  // With the display gone, closing the window or the pictures' textures at exit would wait on
  // it or fail again: the process ends without them.
  if (display().lost) std::_Exit(status);
  closeDisplay();
  std::exit(status);
}

// Ends the way the signal itself would have ended the program, so that whoever started it
// sees which signal it was.
void endProgramOnSignal(int signal) {
  if (seams().leaving) seams().leaving(128 + signal, {});
  // A display already lost cannot answer its closing.
  if (!display().lost) closeDisplay();
  std::fflush(nullptr);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace detail

}  // namespace platform

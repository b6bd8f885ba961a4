// Whether the program speaks and where its lines go: to the speech process in a real run, to
// the session's record in a headless one.
#include "platform/speech.h"

#include <cstdio>
#include <cstdlib>

#include "platform/detail/screen_reader_flag.h"
#include "platform/detail/speech_choice.h"
#include "platform/detail/speech_link.h"
#include "platform/detail/state.h"
#include "platform/process.h"

namespace platform {

namespace {

// How long the first question about speech may wait, from the start, for the desktop's flag:
// the bus answers in a few milliseconds, long before the first screen shows.
constexpr std::chrono::milliseconds kFlagWait{250};
// How long the session bus may take to greet before the program plays on without it: SDL's own
// connection to it, made on the main thread as the window opens, waits for ever on a bus that
// takes connections and never answers, and no hint of SDL's turns that connection off.
constexpr std::chrono::milliseconds kBusWait{1000};
// An address where no bus can be, for the rest of the run: connecting to it fails at once.
constexpr const char* kNoBus = "unix:path=/dev/null";

detail::SpeechState& speech() {
  return detail::state().speech;
}

bool inSession() {
  return detail::headless().active;
}

// The program's one link to its speech process, made as speech is first turned on in a real run.
detail::SpeechLink* link(bool make) {
  static detail::SpeechLink* made = nullptr;
  if (!made && make && !inSession()) {
    const std::string client = programName().empty() ? "cardgames" : programName();
    made = new detail::SpeechLink("/proc/self/exe", client);
  }
  return made;
}

// The frame a line is said in: the window's messages are read once a frame.
std::uint64_t frameGroup() {
  return detail::state().input.messageReads;
}

void settle() {
  detail::SpeechState& s = speech();
  if (s.settled) return;
  s.settled = true;
  const std::optional<bool> kept =
      s.option ? std::nullopt
               : detail::loadSpeechChoice(detail::speechChoicePath(detail::state().program.appId));
  std::optional<bool> flag;
  if (!s.option && !kept && s.desktopFlag) flag = s.desktopFlag->waitUntil(s.flagDeadline);
  s.desktopFlag.reset();
  s.on = detail::decideSpeech(s.option, kept, flag);
  if (s.on)
    if (detail::SpeechLink* to = link(true)) to->connect();
}

}  // namespace

void say(std::string_view text, SpeechKind kind) {
  if (text.empty() || !speechOn()) return;
  if (inSession()) {
    speech().spoken.push_back({std::string(text), kind});
    return;
  }
  link(true)->say(std::string(text), kind, frameGroup());
}

bool speechOn() {
  settle();
  return speech().on;
}

void setSpeechOn(bool on) {
  detail::SpeechState& s = speech();
  s.settled = true;
  s.desktopFlag.reset();
  s.on = on;
  if (on) {
    if (detail::SpeechLink* to = link(true)) to->connect();
  } else if (detail::SpeechLink* to = link(false)) {
    to->hush();
  }
}

std::string speechProblem() {
  detail::SpeechLink* to = link(false);
  return to ? to->problem() : std::string();
}

namespace detail {

void startSpeech(int argc, char** argv) {
  // Before anything reads the bus's address (SDL, the flag's thread): a silent bus is passed by.
  if (!inSession() && !sessionBusAnswers(kBusWait)) {
    std::fprintf(stderr, "session bus: no answer within %lld ms; playing on without it\n",
                 static_cast<long long>(kBusWait.count()));
    std::fflush(stderr);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
  }
  SpeechState& s = speech();
  s.option = speechOption(argc, argv);
  s.settled = false;
  // An option needs nothing more: speech starts (and any problem shows) before the first screen.
  if (s.option) settle();
  if (!s.option && !inSession()) {
    s.flagDeadline = std::chrono::steady_clock::now() + kFlagWait;
    s.desktopFlag = ScreenReaderFlag::startReading();
  }
}

void toggleSpeech() {
  const bool on = !speechOn();
  setSpeechOn(on);
  if (on) say("Speech on", SpeechKind::kEvent);
  saveSpeechChoice(speechChoicePath(state().program.appId), on);
}

void readHelpAloud(const HelpPage& page) {
  if (!speechOn()) return;
  say(page.title, SpeechKind::kEvent);
  for (const std::string& line : page.lines) say(line, SpeechKind::kEvent);
}

}  // namespace detail

}  // namespace platform

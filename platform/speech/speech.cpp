// Whether the program speaks and where its lines go: to the speech process, or to a voice of the
// program's own (see speech/voice.h).
#include "platform/speech.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/frame/state.h"
#include "platform/process.h"
#include "platform/speech/screen_reader_flag.h"
#include "platform/speech/speech_choice.h"
#include "platform/speech/speech_link.h"
#include "platform/speech/voice.h"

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

// The program's own voice, when it has one.
detail::Voice* ownVoice() {
  return speech().voice;
}
bool hasOwnVoice() {
  return ownVoice() != nullptr;
}

// The program's one link to its speech process, made as speech is first turned on in a real run.
detail::SpeechLink* link(bool make) {
  static detail::SpeechLink* made = nullptr;
  if (!made && make && !hasOwnVoice()) {
    const std::string client = programName().empty() ? "cardgames" : programName();
    made = new detail::SpeechLink("/proc/self/exe", client);
  }
  return made;
}

// The link at the kept rate, told to connect so that a problem shows at once.
void startLink() {
  if (detail::SpeechLink* to = link(true)) {
    to->setRate(speech().rate);
    to->connect();
  }
}

// The frame a line is said in: the window's messages are read once a frame.
std::uint64_t frameGroup() {
  return detail::state().input.messageReads;
}

std::string keptPath() {
  return detail::speechChoicePath(detail::state().program.appId);
}

// Hands a line on: to the program's own voice, or to the speech process.
void sendLine(std::string_view text, SpeechKind kind) {
  if (detail::Voice* voice = ownVoice()) {
    voice->say(text, kind);
    return;
  }
  link(true)->say(std::string(text), kind, frameGroup());
}

// Stops what is being said and drops what waits.
void hush() {
  ++speech().hushes;
  if (detail::Voice* voice = ownVoice()) voice->hush();
  if (detail::SpeechLink* to = link(false)) to->hush();
}

// The event lines R goes back through.
constexpr std::size_t kLinesHeard = 20;

void heard(std::string_view text) {
  detail::SpeechState& s = speech();
  s.heard.emplace_back(text);
  if (s.heard.size() > kLinesHeard) s.heard.erase(s.heard.begin());
  s.repeatBack = 0;
}

// R: the last event line, then at each press the one before it, staying at the oldest.
void repeatLine() {
  detail::SpeechState& s = speech();
  if (s.heard.empty()) {
    sendLine("Nothing to repeat.", SpeechKind::kFocus);
    return;
  }
  s.repeatBack = std::min(s.repeatBack + 1, s.heard.size());
  sendLine(s.heard[s.heard.size() - s.repeatBack], SpeechKind::kFocus);
}

void changeRate(int by) {
  detail::SpeechState& s = speech();
  const int rate = std::clamp(s.rate + by, detail::kSlowestRate, detail::kFastestRate);
  if (rate == s.rate) {
    sendLine(by > 0 ? "Fastest" : "Slowest", SpeechKind::kFocus);
    return;
  }
  s.rate = rate;
  if (detail::SpeechLink* to = link(false)) to->setRate(rate);
  sendLine(by > 0 ? "Faster" : "Slower", SpeechKind::kFocus);
  detail::saveSpeechChoice(keptPath(), true, rate);
}

void settle() {
  detail::SpeechState& s = speech();
  if (s.settled) return;
  s.settled = true;
  s.rate = detail::loadSpeechRate(keptPath());
  const std::optional<bool> kept = s.option ? std::nullopt : detail::loadSpeechChoice(keptPath());
  std::optional<bool> flag;
  if (!s.option && !kept && s.desktopFlag) flag = s.desktopFlag->waitUntil(s.flagDeadline);
  s.desktopFlag.reset();
  s.on = detail::decideSpeech(s.option, kept, flag);
  if (s.on) startLink();
}

}  // namespace

void say(std::string_view text, SpeechKind kind) {
  if (text.empty() || !speechOn()) return;
  if (kind == SpeechKind::kEvent) heard(text);
  sendLine(text, kind);
}

bool speechDone() {
  if (!speechOn()) return true;
  if (detail::Voice* voice = ownVoice()) return voice->done();
  detail::SpeechLink* to = link(false);
  return !to || to->done();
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
  // Turned off, whatever was being said is cut.
  if (on)
    startLink();
  else
    hush();
}

std::string speechProblem() {
  detail::SpeechLink* to = link(false);
  return to ? to->problem() : std::string();
}

namespace detail {

void useVoice(Voice* voice) {
  speech().voice = voice;
}

void startSpeech(int argc, char** argv) {
  // Before anything reads the bus's address (SDL, the flag's thread): a silent bus is passed by.
  if (!hasOwnVoice() && !sessionBusAnswers(kBusWait)) {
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
  if (!s.option && !hasOwnVoice()) {
    s.flagDeadline = std::chrono::steady_clock::now() + kFlagWait;
    s.desktopFlag = ScreenReaderFlag::startReading();
  }
}

void toggleSpeech() {
  const bool on = !speechOn();
  if (on) {
    setSpeechOn(true);
    sendLine("Speech on", SpeechKind::kEvent);
  } else {
    // What was sent and not yet said goes, and the last word is that speech goes quiet.
    hush();
    sendLine("Speech off", SpeechKind::kEvent);
    SpeechState& s = speech();
    s.settled = true;
    s.desktopFlag.reset();
    s.on = false;
  }
  saveSpeechChoice(keptPath(), on, speech().rate);
}

bool speechKeyDown(int code, bool ctrl) {
  SpeechState& s = speech();
  if (code == kVirtualControl) {
    s.ctrlAlone = speechOn();
    return true;
  }
  if (code == 'S' && ctrl) {
    toggleSpeech();
    return true;
  }
  // Page Up and Page Down are the platform's with speech off too, where they do nothing.
  if (code == kVirtualPageUp || code == kVirtualPageDown) {
    if (speechOn()) changeRate(code == kVirtualPageUp ? kRateStep : -kRateStep);
    return true;
  }
  if (code != 'R' || ctrl || !speechOn()) return false;
  repeatLine();
  return true;
}

void speechKeyUp(int code) {
  SpeechState& s = speech();
  if (code != kVirtualControl || !s.ctrlAlone) return;
  s.ctrlAlone = false;
  if (speechOn()) hush();
}

void notCtrlAlone() {
  speech().ctrlAlone = false;
}

void readHelpAloud(const HelpPage& page) {
  if (!speechOn()) return;
  say(page.title, SpeechKind::kEvent);
  // A page written for the ear is read as it stands; otherwise its drawn lines are.
  for (const std::string& line : page.spoken.empty() ? page.lines : page.spoken)
    say(line, SpeechKind::kEvent);
}

void hushSpeech() {
  hush();
}

}  // namespace detail

}  // namespace platform

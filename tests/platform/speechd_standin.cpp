// A stand-in for speech-dispatcher's library, loaded by the speech process in place of the real
// one (CARDGAMES_SPEECH_LIBRARY): it writes each call to the file STANDIN_LOG, one line a call
// ("open", "say <id> <text>", "cancel", "rate <n>", "close"), and says each message until the test
// lets it end: the file STANDIN_ENDS holds the highest message id that has been said to its end.
// A cancel ends the message being said at once. Ends are reported through the connection's
// callbacks, from a thread of the library's own, as the real library does.
#include <speech-dispatcher/libspeechd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::mutex mutex;
SPDConnection connection{};
std::size_t lastSaid = 0, lastEnded = 0;
bool open = false;

void log(const std::string& line) {
  const char* path = std::getenv("STANDIN_LOG");
  if (!path) return;
  std::ofstream(path, std::ios::app) << line << '\n';
}

std::size_t endsAllowed() {
  const char* path = std::getenv("STANDIN_ENDS");
  std::size_t upTo = 0;
  if (path) std::ifstream(path) >> upTo;
  return upTo;
}

// Reports the ends the test allowed, oldest first.
void watchEnds() {
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::size_t allowed = endsAllowed();
    std::size_t ended = 0;
    SPDCallback callback = nullptr;
    {
      std::lock_guard lock(mutex);
      if (!open || lastEnded >= lastSaid || lastEnded >= allowed) continue;
      ended = ++lastEnded;
      callback = connection.callback_end;
    }
    if (callback) callback(ended, 1, SPD_EVENT_END);
  }
}

}  // namespace

extern "C" {

SPDConnection* spd_open2(const char*, const char*, const char*, SPDConnectionMode,
                         const SPDConnectionAddress*, int, char**) {
  static std::once_flag started;
  std::call_once(started, [] { std::thread(watchEnds).detach(); });
  std::lock_guard lock(mutex);
  open = true;
  log("open");
  return &connection;
}

void spd_close(SPDConnection*) {
  std::lock_guard lock(mutex);
  open = false;
  log("close");
}

int spd_say(SPDConnection*, SPDPriority priority, const char* text) {
  std::lock_guard lock(mutex);
  ++lastSaid;
  log("say " + std::to_string(lastSaid) + (priority == SPD_MESSAGE ? " " : " (not a message) ") +
      text);
  return static_cast<int>(lastSaid);
}

int spd_cancel(SPDConnection*) {
  SPDCallback callback = nullptr;
  std::size_t cut = 0;
  {
    std::lock_guard lock(mutex);
    log("cancel");
    if (lastEnded < lastSaid) {
      lastEnded = cut = lastSaid;
      callback = connection.callback_cancel;
    }
  }
  if (callback) callback(cut, 1, SPD_EVENT_CANCEL);
  return 0;
}

int spd_set_notification_on(SPDConnection*, SPDNotification) {
  return 0;
}

int spd_set_voice_rate(SPDConnection*, signed int rate) {
  std::lock_guard lock(mutex);
  log("rate " + std::to_string(rate));
  return 0;
}

}  // extern "C"

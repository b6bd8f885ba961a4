// Speech-dispatcher's C library, opened with dlopen as speech is first wanted: a player who
// never turns speech on loads nothing, and a machine without it runs the games unchanged. It
// runs only in the speech process (see speech_process.h): the library ends its process on a
// reply it cannot read and reads replies without a bound, which a game cannot afford.
#include <dlfcn.h>
#include <speech-dispatcher/libspeechd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "platform/speech/speech_sender.h"

namespace platform::detail {

namespace {

// The library's entry points, typed by its own declarations.
struct Library {
  decltype(&::spd_open2) open = nullptr;
  decltype(&::spd_close) close = nullptr;
  decltype(&::spd_say) say = nullptr;
  decltype(&::spd_cancel) cancel = nullptr;
  decltype(&::spd_set_notification_on) notify = nullptr;
  decltype(&::spd_set_voice_rate) rate = nullptr;
};

constexpr std::chrono::seconds kLongestLine{120};

// Where the library's own thread tells a message's end: its callbacks carry no context, and a
// speech process has one connection.
struct Ends {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t lastEnded = 0;  // the highest message id said to its end or cut
};
Ends ends;

void messageEnded(std::size_t id, std::size_t, SPDNotificationType) {
  std::lock_guard lock(ends.mutex);
  ends.lastEnded = std::max(ends.lastEnded, id);
  ends.changed.notify_all();
}

template <typename Function>
bool find(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(handle, name));
  return function != nullptr;
}

class Dispatcher final : public SpeechService {
 public:
  Dispatcher(std::string library, std::string clientName)
      : libraryName_(std::move(library)), clientName_(std::move(clientName)) {}
  // The library stays loaded: its threads and handlers may outlive a connection.
  ~Dispatcher() override { disconnect(); }

  bool connect(std::string& why) override {
    if (!load(why)) return false;
    char* error = nullptr;
    // SPEECHD_ADDRESS is read by the library itself when no address is given; it starts the
    // service for its default address as spd_open does. Threaded: the library's thread reads
    // the service's reports of each message's end.
    connection_ =
        lib_.open(clientName_.c_str(), "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    if (!connection_) {
      why = "the speech service does not answer";
      if (error) why += std::string(" (") + error + ")";
      std::free(error);
      return false;
    }
    connection_->callback_end = messageEnded;
    connection_->callback_cancel = messageEnded;
    // Without the reports a line counts as said once it is handed over.
    reportsEnds_ =
        lib_.notify(connection_, SPD_END) == 0 && lib_.notify(connection_, SPD_CANCEL) == 0;
    if (rate_ != 0) lib_.rate(connection_, rate_);
    return true;
  }

  bool say(const std::string& text, SpeechKind, std::uint64_t number) override {
    if (!connection_) return false;
    {
      std::lock_guard lock(ends.mutex);
      if (number <= cutUpTo_) return true;
    }
    // Every line is a message, said after the one before it; the sender feeds one at a time,
    // so a focus line cuts by stopping the one being said.
    const int id = lib_.say(connection_, SPD_MESSAGE, text.c_str());
    if (id < 0) {
      disconnect();
      return false;
    }
    if (!reportsEnds_) return true;
    // A service that never reports the end gives the line up after a long while: the next
    // line is not held for ever.
    std::unique_lock lock(ends.mutex);
    ends.changed.wait_for(lock, kLongestLine, [&] {
      return ends.lastEnded >= static_cast<std::size_t>(id) || number <= cutUpTo_;
    });
    if (number > cutUpTo_) return true;
    lock.unlock();
    lib_.cancel(connection_);
    return true;
  }

  void cut(std::uint64_t number) override {
    std::lock_guard lock(ends.mutex);
    cutUpTo_ = std::max(cutUpTo_, number);
    ends.changed.notify_all();
  }

  void hush() override {
    if (connection_) lib_.cancel(connection_);
  }

  void setRate(int rate) override {
    rate_ = std::clamp(rate, -100, 100);
    if (connection_) lib_.rate(connection_, rate_);
  }

  void disconnect() override {
    if (connection_) lib_.close(connection_);
    connection_ = nullptr;
  }

 private:
  bool load(std::string& why) {
    if (handle_) return true;
    handle_ = ::dlopen(libraryName_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      why = "cannot load " + libraryName_ + " (is speech-dispatcher installed?)";
      return false;
    }
    if (!find(handle_, "spd_open2", lib_.open) || !find(handle_, "spd_close", lib_.close) ||
        !find(handle_, "spd_say", lib_.say) || !find(handle_, "spd_cancel", lib_.cancel) ||
        !find(handle_, "spd_set_notification_on", lib_.notify) ||
        !find(handle_, "spd_set_voice_rate", lib_.rate)) {
      why = libraryName_ + " lacks what speech needs";
      ::dlclose(handle_);
      handle_ = nullptr;
      return false;
    }
    return true;
  }

  std::string libraryName_, clientName_;
  void* handle_ = nullptr;
  Library lib_;
  SPDConnection* connection_ = nullptr;
  bool reportsEnds_ = false;
  std::uint64_t cutUpTo_ = 0;  // guarded by ends.mutex
  int rate_ = 0;
};

}  // namespace

std::unique_ptr<SpeechService> dispatcherService(std::string library, std::string clientName) {
  return std::make_unique<Dispatcher>(std::move(library), std::move(clientName));
}

}  // namespace platform::detail

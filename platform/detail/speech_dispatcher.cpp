// Speech-dispatcher's C library, opened with dlopen as speech is first wanted: a player who
// never turns speech on loads nothing, and a machine without it runs the games unchanged.
#include <dlfcn.h>
#include <speech-dispatcher/libspeechd.h>

#include <cstdlib>

#include "platform/detail/speech_sender.h"

namespace platform::detail {

namespace {

// The library's entry points, typed by its own declarations.
struct Library {
  decltype(&::spd_open2) open = nullptr;
  decltype(&::spd_close) close = nullptr;
  decltype(&::spd_say) say = nullptr;
  decltype(&::spd_cancel) cancel = nullptr;
};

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
    // service for its default address as spd_open does.
    connection_ =
        lib_.open(clientName_.c_str(), "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (!connection_) {
      why = "the speech service does not answer";
      if (error) why += std::string(" (") + error + ")";
      std::free(error);
      return false;
    }
    return true;
  }

  bool say(const std::string& text, SpeechKind kind) override {
    if (!connection_) return false;
    // A message is queued and never cut off by another; a text line cuts off the text line
    // before it and waits behind messages, so focus lines replace each other and never cut off
    // what happened in the game.
    const SPDPriority priority = kind == SpeechKind::kFocus ? SPD_TEXT : SPD_MESSAGE;
    if (lib_.say(connection_, priority, text.c_str()) >= 0) return true;
    disconnect();
    return false;
  }

  void hush() override {
    if (connection_) lib_.cancel(connection_);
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
        !find(handle_, "spd_say", lib_.say) || !find(handle_, "spd_cancel", lib_.cancel)) {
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
};

}  // namespace

std::unique_ptr<SpeechService> dispatcherService(std::string library, std::string clientName) {
  return std::make_unique<Dispatcher>(std::move(library), std::move(clientName));
}

}  // namespace platform::detail

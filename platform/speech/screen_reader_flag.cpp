// libdbus is opened with dlopen rather than linked: SDL already loads it for its own use on
// these desktops, so nothing new comes into the process, and a system without it still runs.
#include "platform/speech/screen_reader_flag.h"

#include <dbus/dbus.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace platform::detail {

namespace {

struct Bus {
  decltype(&::dbus_error_init) errorInit = nullptr;
  decltype(&::dbus_error_free) errorFree = nullptr;
  decltype(&::dbus_connection_open_private) open = nullptr;
  decltype(&::dbus_connection_close) close = nullptr;
  decltype(&::dbus_connection_unref) unref = nullptr;
  decltype(&::dbus_message_new_method_call) newCall = nullptr;
  decltype(&::dbus_message_set_auto_start) setAutoStart = nullptr;
  decltype(&::dbus_message_append_args) appendArgs = nullptr;
  decltype(&::dbus_connection_send_with_reply_and_block) call = nullptr;
  decltype(&::dbus_message_unref) unrefMessage = nullptr;
  decltype(&::dbus_message_iter_init) iterInit = nullptr;
  decltype(&::dbus_message_iter_get_arg_type) argType = nullptr;
  decltype(&::dbus_message_iter_recurse) recurse = nullptr;
  decltype(&::dbus_message_iter_get_basic) basic = nullptr;
  decltype(&::dbus_connection_set_max_message_size) maxMessage = nullptr;
  decltype(&::dbus_connection_set_max_received_size) maxReceived = nullptr;

  bool load() {
    void* handle = ::dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    auto get = [handle](const char* name, auto& function) {
      function =
          reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(handle, name));
      return function != nullptr;
    };
    return get("dbus_error_init", errorInit) && get("dbus_error_free", errorFree) &&
           get("dbus_connection_open_private", open) && get("dbus_connection_close", close) &&
           get("dbus_connection_unref", unref) && get("dbus_message_new_method_call", newCall) &&
           get("dbus_message_set_auto_start", setAutoStart) &&
           get("dbus_message_append_args", appendArgs) &&
           get("dbus_connection_send_with_reply_and_block", call) &&
           get("dbus_message_unref", unrefMessage) && get("dbus_message_iter_init", iterInit) &&
           get("dbus_message_iter_get_arg_type", argType) &&
           get("dbus_message_iter_recurse", recurse) && get("dbus_message_iter_get_basic", basic) &&
           get("dbus_connection_set_max_message_size", maxMessage) &&
           get("dbus_connection_set_max_received_size", maxReceived);
  }
};

// The session bus's address. Without one given, the bus at the usual place in the runtime
// folder; libdbus's own fallback would start a bus of its own, which is not ours to do.
std::string sessionBusAddress() {
  if (const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS"); given && given[0]) return given;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || runtime[0] != '/') return {};
  const std::string socket = std::string(runtime) + "/bus";
  struct stat info {};
  if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
  return "unix:path=" + socket;
}

// What one connection may take in: the flag's answer is a few dozen bytes, and a bus that sends
// more (a flood, or an answer of megabytes) loses the connection rather than filling memory.
constexpr long kMostReceived = 64 * 1024;

// The bus's greeting, answered within `timeout` milliseconds or given up.
bool greet(const Bus& bus, DBusConnection* connection, int timeout) {
  DBusMessage* call =
      bus.newCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello");
  if (!call) return false;
  DBusError error;
  bus.errorInit(&error);
  DBusMessage* reply = bus.call(connection, call, timeout, &error);
  bus.unrefMessage(call);
  bus.errorFree(&error);
  if (!reply) return false;
  bus.unrefMessage(reply);
  return true;
}

const Bus* loadedBus() {
  static Bus bus;
  static const bool loaded = bus.load();
  return loaded ? &bus : nullptr;
}

// A private connection to the session bus at `address`, greeted within `timeout`; null when
// there is none, or it does not answer in time (`silent` is then set).
DBusConnection* openBus(const Bus& bus, const std::string& address,
                        std::chrono::milliseconds timeout, bool* silent = nullptr) {
  DBusError error;
  bus.errorInit(&error);
  DBusConnection* connection = bus.open(address.c_str(), &error);
  bus.errorFree(&error);
  if (!connection) return nullptr;
  if (silent) *silent = true;
  bus.maxMessage(connection, kMostReceived);
  bus.maxReceived(connection, kMostReceived);
  if (greet(bus, connection, static_cast<int>(timeout.count()))) {
    if (silent) *silent = false;
    return connection;
  }
  bus.close(connection);
  bus.unref(connection);
  return nullptr;
}

std::optional<bool> askFlag(const Bus& bus, DBusConnection* connection, int timeout) {
  DBusMessage* call =
      bus.newCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get");
  if (!call) return std::nullopt;
  // Starting the accessibility bus is the desktop's business: without it there is no flag.
  bus.setAutoStart(call, FALSE);
  const char* interface = "org.a11y.Status";
  const char* property = "ScreenReaderEnabled";
  std::optional<bool> flag;
  DBusError error;
  bus.errorInit(&error);
  if (bus.appendArgs(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                     DBUS_TYPE_INVALID)) {
    if (DBusMessage* reply = bus.call(connection, call, timeout, &error)) {
      DBusMessageIter outer, inner;
      if (bus.iterInit(reply, &outer) && bus.argType(&outer) == DBUS_TYPE_VARIANT) {
        bus.recurse(&outer, &inner);
        if (bus.argType(&inner) == DBUS_TYPE_BOOLEAN) {
          dbus_bool_t value = FALSE;
          bus.basic(&inner, &value);
          flag = value != FALSE;
        }
      }
      bus.unrefMessage(reply);
    }
  }
  bus.errorFree(&error);
  bus.unrefMessage(call);
  return flag;
}

}  // namespace

std::optional<bool> readScreenReaderFlag(std::chrono::milliseconds timeout) {
  const std::string address = sessionBusAddress();
  if (address.empty()) return std::nullopt;
  const Bus* bus = loadedBus();
  if (!bus) return std::nullopt;
  DBusConnection* connection = openBus(*bus, address, timeout);
  if (!connection) return std::nullopt;
  const std::optional<bool> flag = askFlag(*bus, connection, static_cast<int>(timeout.count()));
  bus->close(connection);
  bus->unref(connection);
  return flag;
}

bool sessionBusAnswers(std::chrono::milliseconds timeout) {
  const std::string address = sessionBusAddress();
  if (address.empty()) return true;  // no bus: nothing to wait on
  const Bus* bus = loadedBus();
  if (!bus) return true;  // without libdbus, nobody here talks to the bus
  // libdbus bounds a call's wait for its answer, not the greeting before it: the connection is
  // tried on a thread of its own, which a silent bus may keep for the rest of the run.
  struct Outcome {
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false, answers = true;
  };
  auto outcome = std::make_shared<Outcome>();
  std::thread([bus, address, timeout, outcome] {
    bool silent = false;
    DBusConnection* connection = openBus(*bus, address, timeout, &silent);
    if (connection) {
      bus->close(connection);
      bus->unref(connection);
    }
    std::lock_guard lock(outcome->mutex);
    outcome->done = true;
    outcome->answers = !silent;  // refused at once (no bus there) is no hang; only silence is
    outcome->ready.notify_all();
  }).detach();
  std::unique_lock lock(outcome->mutex);
  outcome->ready.wait_for(lock, timeout, [&] { return outcome->done; });
  return outcome->done && outcome->answers;
}

struct ScreenReaderFlag::Answer {
  std::mutex mutex;
  std::condition_variable ready;
  bool done = false;
  std::optional<bool> flag;
};

std::shared_ptr<ScreenReaderFlag> ScreenReaderFlag::startReading() {
  auto reading = std::make_shared<ScreenReaderFlag>();
  reading->answer_ = std::make_shared<Answer>();
  std::thread([answer = reading->answer_] {
    const std::optional<bool> flag = readScreenReaderFlag(std::chrono::seconds(2));
    std::lock_guard lock(answer->mutex);
    answer->flag = flag;
    answer->done = true;
    answer->ready.notify_all();
  }).detach();
  return reading;
}

std::optional<bool> ScreenReaderFlag::waitUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(answer_->mutex);
  answer_->ready.wait_until(lock, deadline, [&] { return answer_->done; });
  return answer_->done ? answer_->flag : std::nullopt;
}

}  // namespace platform::detail

/*
 * Decodes a list of pictures one after another on a worker thread and hands each result to the
 * load that asks for its path. A load takes the first entry with its path, waits until the worker
 * marks it done, and uses it only if decoding succeeded and the path still leads to a file of the
 * same device, inode, size and modification time; otherwise it decodes on its own thread. One
 * mutex guards the list and the results, and a new list or a forget first waits for the running
 * worker to end.
 */
#include "platform/detail/decode_ahead.h"

#include <sys/stat.h>

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

namespace platform::detail {

namespace {

// Larger files are decoded from the disk as they are read, and not kept.
constexpr std::uint64_t kLargestKeptFile = kMaxPngBytes;

// Which file a path named: a file replaced or written since is another file.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  std::int64_t changedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const struct stat& info) {
  // Seconds and nanoseconds become one count: 5 s and 20 ns give 5,000,000,020, so two writes
  // within one second can still differ.
  return FileIdentity{info.st_dev, info.st_ino, info.st_size,
                      info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec};
}

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return identityOf(info);
}

PictureFile readAndDecode(const std::string& path, std::optional<FileIdentity>* identity) {
  PictureFile file;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
  if (!stream) return file;
  struct stat info {};
  if (::fstat(::fileno(stream.get()), &info) != 0) return file;
  // Taken from the open stream, so it describes the file whose bytes are read below even if the
  // path names another by then.
  if (identity) *identity = identityOf(info);
  if (!S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > kLargestKeptFile) {
    stream.reset();
    file.decoded = decodePngFile(path);
    return file;
  }
  try {
    file.bytes.resize(static_cast<std::size_t>(info.st_size));
  } catch (const std::bad_alloc&) {
    return file;
  }
  // A size of 100 must give 100 bytes and then the end: fewer means the file shrank, a 101st that
  // it grew.
  if (std::fread(file.bytes.data(), 1, file.bytes.size(), stream.get()) != file.bytes.size() ||
      std::fgetc(stream.get()) != EOF) {
    file.bytes.clear();  // changing while read: not a file to keep
    return file;
  }
  file.decoded = decodePngMemory(file.bytes.data(), file.bytes.size());
  return file;
}

struct Ahead {
  std::string path;
  bool done = false;
  std::optional<FileIdentity> identity;  // of the file decoded
  PictureFile file;
};

class AheadDecoder {
 public:
  ~AheadDecoder() { finish(); }

  void start(const std::vector<std::string>& paths) {
    finish();
    // These pointers stay good while the list grows, since the entries themselves never move, and
    // take() removes one only once it is done.
    std::vector<Ahead*> work;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      for (const std::string& path : paths) {
        entries_.push_back(std::make_unique<Ahead>());
        entries_.back()->path = path;
        work.push_back(entries_.back().get());
      }
    }
    if (work.empty()) return;
    worker_ = std::thread([this, work] {
      for (Ahead* ahead : work) {
        std::optional<FileIdentity> identity;
        // Decoded without the mutex, so a load can search the list or take a finished picture
        // meanwhile.
        PictureFile file = readAndDecode(ahead->path, &identity);
        std::lock_guard<std::mutex> hold(mutex_);
        ahead->identity = identity;
        ahead->file = std::move(file);
        ahead->done = true;
        changed_.notify_all();
      }
    });
  }

  // The entry for the path, once decoded, taken out of the list.
  std::unique_ptr<Ahead> take(const std::string& path) {
    std::unique_lock<std::mutex> hold(mutex_);
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
      if ((*entry)->path != path) continue;
      Ahead* ahead = entry->get();
      changed_.wait(hold, [ahead] { return ahead->done; });
      std::unique_ptr<Ahead> taken = std::move(*entry);
      entries_.erase(entry);
      return taken;
    }
    return nullptr;
  }

  void forget() {
    finish();
    std::lock_guard<std::mutex> hold(mutex_);
    entries_.clear();
  }

 private:
  // Call without holding the mutex: the worker locks it to store each result, so the join would
  // never return.
  void finish() {
    if (worker_.joinable()) worker_.join();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Ahead>> entries_;
  std::thread worker_;
};

AheadDecoder& decoder() {
  static AheadDecoder instance;
  return instance;
}

}  // namespace

void decodeAhead(const std::vector<std::string>& paths) {
  decoder().start(paths);
}

PictureFile readPictureFile(const std::string& path) {
  if (std::unique_ptr<Ahead> ahead = decoder().take(path))
    if (ahead->identity && ahead->file.decoded && identityOf(path) == ahead->identity)
      return std::move(ahead->file);
  return readAndDecode(path, nullptr);
}

void forgetDecodedAhead() {
  decoder().forget();
}

}  // namespace platform::detail

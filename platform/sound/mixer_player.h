#pragma once
// The audio device, played through SDL_mixer on a thread of its own: the frame hands each sound
// over and goes on, while the thread opens the device as the first sound is due (which may take
// as long as the sound server likes), plays, and closes the device again once all is quiet, so
// no audio thread wakes a still screen.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::detail {

class MixerPlayer {
 public:
  // How long the device stays open once the last sound has ended: the next sound of a game
  // being played finds it open.
  static constexpr std::chrono::milliseconds kLinger{1500};

  // `sayProblem`: a device that cannot be had is told on standard error, once.
  explicit MixerPlayer(bool sayProblem);
  MixerPlayer(const MixerPlayer&) = delete;
  MixerPlayer& operator=(const MixerPlayer&) = delete;

  // Hands over a sound ready for the device (stereo at 48 kHz, see renderCue). Never waits for
  // the device; a device that cannot be opened drops it.
  void play(std::vector<std::int16_t> stereo);
  // Stops every sound now (sound turned off).
  void hush();
  // Why the device could not be opened; "" while nothing is wrong.
  std::string problem() const;

 private:
  struct Playing;
  enum class Device { kClosed, kOpen, kFailed };

  void run();
  void open();
  void close();
  void start(std::vector<std::int16_t> stereo);
  void forgetFinished();
  static void channelFinished(int channel);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::vector<std::int16_t>> waiting_;  // handed over, not yet started
  bool hushWanted_ = false;
  std::string problem_;
  bool sayProblem_;
  // The thread's own from here on.
  Device device_ = Device::kClosed;
  std::vector<std::unique_ptr<Playing>> playing_;  // by mixer channel
  std::thread thread_;
};

}  // namespace platform::detail

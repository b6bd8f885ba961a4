#include "platform/sound/mixer_player.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

#include "platform/sound/cue_render.h"

namespace platform::detail {

namespace {

constexpr int kChannels = 16;
// 512 frames at 48 kHz: a sound reaches the speakers within about 11 ms of being mixed.
constexpr int kBufferFrames = 512;
// While sounds play, the thread looks this often whether they have ended, besides being woken
// as each ends.
constexpr std::chrono::milliseconds kPlayingLook{50};

// The one player's wake-up, for the mixer's callback, which is a plain function.
std::atomic<std::condition_variable*> finishedWake{nullptr};

// ALSA's library writes its own complaints to standard error (no card, no configuration) as
// SDL tries it: a game says why it is silent once, on its help page and where --sound asked.
extern "C" void alsaSaysNothing(const char* /*file*/, int /*line*/, const char* /*function*/,
                                int /*error*/, const char* /*format*/, ...) {}

void quietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;  // without it SDL has no ALSA to try either
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(alsaSaysNothing);
  // Kept loaded: the handler stays set for SDL's use of the same library.
}

}  // namespace

struct MixerPlayer::Playing {
  std::vector<std::int16_t> samples;
  Mix_Chunk* chunk = nullptr;
};

MixerPlayer::MixerPlayer(bool sayProblem) : sayProblem_(sayProblem) {
  finishedWake.store(&wake_);
  thread_ = std::thread([this] { run(); });
  // The player lives as long as the process: its thread may be held by a sound server that
  // stopped answering, and the process ends without waiting for it.
  thread_.detach();
}

void MixerPlayer::play(std::vector<std::int16_t> stereo) {
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(stereo));
  }
  wake_.notify_one();
}

void MixerPlayer::hush() {
  {
    std::lock_guard lock(mutex_);
    waiting_.clear();
    hushWanted_ = true;
  }
  wake_.notify_one();
}

std::string MixerPlayer::problem() const {
  std::lock_guard lock(mutex_);
  return problem_;
}

void MixerPlayer::channelFinished(int /*channel*/) {
  // Called by the mixer with the device locked: only a wake-up, no mixer call, no lock of ours.
  if (std::condition_variable* wake = finishedWake.load()) wake->notify_one();
}

void MixerPlayer::run() {
  std::unique_lock lock(mutex_);
  auto quietSince = std::chrono::steady_clock::now();
  for (;;) {
    if (hushWanted_) {
      hushWanted_ = false;
      lock.unlock();
      if (device_ == Device::kOpen) Mix_HaltChannel(-1);
      lock.lock();
      continue;
    }
    if (!waiting_.empty()) {
      std::vector<std::vector<std::int16_t>> sounds;
      sounds.swap(waiting_);
      lock.unlock();
      if (device_ == Device::kClosed) open();
      if (device_ == Device::kOpen)
        for (std::vector<std::int16_t>& s : sounds) start(std::move(s));
      quietSince = std::chrono::steady_clock::now();
      lock.lock();
      continue;
    }
    if (device_ != Device::kOpen) {
      wake_.wait(lock);
      continue;
    }
    lock.unlock();
    const bool sounding = Mix_Playing(-1) > 0;
    lock.lock();
    if (sounding) {
      quietSince = std::chrono::steady_clock::now();
      wake_.wait_for(lock, kPlayingLook);
      continue;
    }
    if (std::chrono::steady_clock::now() - quietSince >= kLinger) {
      lock.unlock();
      close();
      lock.lock();
      continue;
    }
    wake_.wait_until(lock, quietSince + kLinger);
  }
}

void MixerPlayer::open() {
  static const bool quieted = (quietAlsa(), true);
  (void)quieted;
  std::string problem;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    problem = std::string("no sound device (") + SDL_GetError() + ")";
  } else if (Mix_OpenAudioDevice(kSoundRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
    problem = std::string("the sound device cannot be opened (") + Mix_GetError() + ")";
  }
  if (problem.empty()) {
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(channelFinished);
    playing_.clear();
    playing_.resize(kChannels);
    device_ = Device::kOpen;
    return;
  }
  // No device now means none this run: the game plays on silent, asking no more. SDL's audio
  // goes too: some of its backends look for new devices several times a second, which would wake
  // a still screen.
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = Device::kFailed;
  if (sayProblem_) {
    std::fprintf(stderr, "no sound: %s\n", problem.c_str());
    std::fflush(stderr);
  }
  std::lock_guard lock(mutex_);
  problem_ = problem;
}

void MixerPlayer::close() {
  Mix_HaltChannel(-1);
  forgetFinished();
  Mix_CloseAudio();
  // Quiet, SDL's audio stops as well: ALSA's backend looks for new devices ten times a second
  // for as long as it runs, which would wake a still screen. The next sound starts it again.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = Device::kClosed;
}

void MixerPlayer::start(std::vector<std::int16_t> stereo) {
  forgetFinished();
  auto sound = std::make_unique<Playing>();
  sound->samples = std::move(stereo);
  if (sound->samples.empty()) return;
  sound->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->samples.data()),
                                   static_cast<Uint32>(sound->samples.size() * 2));
  if (!sound->chunk) return;
  const int channel = Mix_PlayChannel(-1, sound->chunk, 0);
  if (channel < 0 || channel >= kChannels) {
    // Every channel busy: this one sound is dropped rather than one cut short.
    Mix_FreeChunk(sound->chunk);
    return;
  }
  playing_[static_cast<std::size_t>(channel)] = std::move(sound);
}

void MixerPlayer::forgetFinished() {
  for (int c = 0; c < static_cast<int>(playing_.size()); ++c) {
    std::unique_ptr<Playing>& p = playing_[static_cast<std::size_t>(c)];
    if (p && !Mix_Playing(c)) {
      Mix_FreeChunk(p->chunk);  // the chunk only, not the samples, which are ours
      p.reset();
    }
  }
}

}  // namespace platform::detail

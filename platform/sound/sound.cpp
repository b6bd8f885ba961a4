// Whether the program plays sound, the loaded sounds, and where each sound goes: to the audio
// device through the player's thread, or to a listener where one is set.
#include "platform/sound.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "platform/frame/state.h"
#include "platform/sound/cue_render.h"
#include "platform/sound/mixer_player.h"
#include "platform/sound/sound_choice.h"
#include "platform/sound/sound_inside.h"

namespace platform {

class TSound {
 public:
  std::string name;                   // the file's name without its ending
  std::vector<std::int16_t> samples;  // one channel at 48 kHz
};

namespace {

// The room's state for one run; the reset puts it back.
struct SoundState {
  bool on = true;
  // Until the first question, the start's choice is not made: the kept choice needs the game's
  // id, which the game gives after the start.
  bool settled = false;
  std::optional<bool> option;  // --sound or --no-sound
  std::function<void(const detail::SoundCue&)> listener;
};

SoundState& sound() {
  static SoundState state;
  return state;
}

// Loaded sounds by path: they belong to the process, as the player does.
std::map<std::string, std::unique_ptr<TSound>>& loaded() {
  static auto* sounds = new std::map<std::string, std::unique_ptr<TSound>>;
  return *sounds;
}

// The name the desktop's volume panel shows for the game's sound: its window's title, or its
// program's name with a capital.
std::string streamName() {
  const detail::ProgramPlace& program = detail::state().program;
  std::string name = program.title.empty() ? program.name : program.title;
  if (name.empty()) name = "cardgames";
  if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

// The program's one player, made as the first sound is due; it outlives everything.
detail::MixerPlayer* player(bool make) {
  static detail::MixerPlayer* made = nullptr;
  if (!made && make) {
    const std::string name = streamName();
    // Hints are read by SDL on every thread: set here, before the player's thread starts.
    SDL_SetHint(SDL_HINT_APP_NAME, name.c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, name.c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, name.c_str());
    // The pads' subsystem starts on this thread first: SDL's count of started subsystems is not
    // guarded, and the player's thread starts the audio one.
    detail::startPads();
    made = new detail::MixerPlayer(sound().option.value_or(false));
  }
  return made;
}

void settle() {
  SoundState& s = sound();
  if (s.settled) return;
  s.settled = true;
  const std::optional<bool> kept =
      s.option ? std::nullopt
               : detail::loadSoundChoice(detail::soundChoicePath(detail::state().program.appId));
  s.on = detail::decideSound(s.option, kept);
}

std::unique_ptr<TSound> readSound(const std::string& path) {
  SDL_AudioSpec format{};
  Uint8* bytes = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &format, &bytes, &length)) return nullptr;
  std::unique_ptr<TSound> made;
  if (format.format == AUDIO_S16LSB && format.channels == 1 && format.freq == detail::kSoundRate &&
      length >= 2) {
    made = std::make_unique<TSound>();
    made->name = std::filesystem::path(path).stem().string();
    made->samples.resize(length / 2);
    SDL_memcpy(made->samples.data(), bytes, made->samples.size() * 2);
  }
  SDL_FreeWAV(bytes);
  return made;
}

}  // namespace

const TSound* loadSound(const std::string& path) {
  auto& sounds = loaded();
  if (const auto found = sounds.find(path); found != sounds.end()) return found->second.get();
  std::unique_ptr<TSound> made = readSound(path);
  if (!made) return nullptr;  // tried again next time: the file may come
  return sounds.emplace(path, std::move(made)).first->second.get();
}

void playSound(const TSound* played, int x, double pitch) {
  if (!played || !soundOn()) return;
  const double pan = detail::panAcross(x, detail::display().width);
  if (const auto& listener = sound().listener) {
    listener({played->name, pan, pitch});
    return;
  }
  player(true)->play(detail::renderCue(played->samples, pan, pitch));
}

bool soundOn() {
  settle();
  return sound().on;
}

void setSoundOn(bool on) {
  SoundState& s = sound();
  s.settled = true;
  s.on = on;
  if (!on)
    if (detail::MixerPlayer* to = player(false)) to->hush();
}

std::string soundProblem() {
  const detail::MixerPlayer* to = player(false);
  return to ? to->problem() : std::string();
}

namespace detail {

void startSound(int argc, char** argv) {
  SoundState& s = sound();
  s.option = soundOption(argc, argv);
  s.settled = false;
  // The desktop's volume panel shows the game's icon beside its stream: the sound server's
  // client library takes it from here (the player's own setting wins).
  const std::string& id = state().program.appId;
  if (!id.empty()) ::setenv("PULSE_PROP_application.icon_name", id.c_str(), 0);
}

bool toggleSound() {
  const bool on = !soundOn();
  setSoundOn(on);
  saveSoundChoice(soundChoicePath(state().program.appId), on);
  return on;
}

void resetSound() {
  sound() = SoundState{};
}

void setSoundListener(std::function<void(const SoundCue&)> listener) {
  sound().listener = std::move(listener);
}

}  // namespace detail

}  // namespace platform

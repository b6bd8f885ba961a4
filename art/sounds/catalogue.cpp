/*
 * Builds the games' sounds by synthesis, layering plucks, bells, knocks and flicks into sample
 * buffers at chosen times. A table maps each pair of game and sound name to a function that makes
 * the sound. makeSound looks up that function, runs it, passes the result through finish and
 * converts it to 16-bit samples. The list of families is derived from the same table, so an entry
 * added there reaches both the list and makeSound. Table and list are each built once, on first
 * use.
 */
#include "art/sounds/catalogue.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

#include "art/sounds/synth.h"

namespace art::sounds {

namespace {

// Equal-tempered notes by semitones from A4.
double note(int semitonesFromA4) {
  // Twelve semitones double the frequency: 12 gives 880 Hz, and -9, the value of kC4, about 261.6
  // Hz.
  return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}
constexpr int kC4 = -9, kD4 = -7, kE4 = -5, kF4 = -4, kG4 = -2, kA4 = 0, kC5 = 3, kE5 = 7, kG5 = 10,
              kA5 = 12, kC6 = 15;

// A card laid on cloth: the edge's brush and a soft wooden body under it.
Samples cardLaid(double body, std::uint32_t seed) {
  Samples s;
  mixIn(s, flick(0.06, 2500, seed), 0, 0.9);
  // The body enters 4 milliseconds after the brush.
  mixIn(s, knock(body, 0.16), 0.004, 0.5);
  return s;
}

// Notes plucked one after another, `gap` seconds apart, each ringing `ring` seconds.
Samples arpeggio(std::initializer_list<int> notes, double gap, double ring, double brightness) {
  Samples s;
  double at = 0;
  // Counting up gives each note a seed of its own, while the fixed start passes the same seeds on
  // every run.
  std::uint32_t seed = 17;
  for (int n : notes) {
    mixIn(s, pluck(note(n), ring, brightness, seed++), at, 1.0);
    at += gap;
  }
  return s;
}

// A soft tick for the focus: a short high bell with a breath of noise.
Samples tick() {
  Samples s;
  mixIn(s, bell(note(kE5), 0.07, 55), 0, 1.0);
  mixIn(s, flick(0.015, 6000, 5), 0, 0.25);
  return s;
}

// A short refusal: two low, muted knocks.
Samples refusal() {
  Samples s;
  // Taking 12 from a note lowers it an octave: kD4 - 12 is -19, about 147 Hz, and kC4 - 12 below
  // is about 131 Hz.
  mixIn(s, knock(note(kD4 - 12), 0.12), 0, 1.0);
  mixIn(s, knock(note(kC4 - 12), 0.14), 0.11, 0.9);
  return s;
}

// A little strummed chord that then rings on as bells.
Samples chord(std::initializer_list<int> notes, double seconds) {
  Samples s;
  double at = 0;
  std::uint32_t seed = 41;
  for (int n : notes) {
    // A later note is shortened by its own delay, so all are due to end together. Of five notes in
    // 0.9 seconds, the last starts at 0.14 and gets 0.76. The total must exceed the last start, or
    // a length would reach zero or less.
    mixIn(s, pluck(note(n), seconds - at, 0.5, seed++), at, 0.8);
    mixIn(s, bell(note(n), seconds - at, 5), at, 0.25);
    at += 0.035;
  }
  return s;
}

Samples back() {
  return arpeggio({kG5, kC5}, 0.07, 0.22, 0.4);
}

Samples button() {
  Samples s;
  mixIn(s, flick(0.02, 4000, 9), 0, 0.5);
  mixIn(s, pluck(note(kC5), 0.18, 0.6, 23), 0.002, 1.0);
  return s;
}

using Maker = std::function<Samples()>;

// The map sorts by game first and then by name, an order that soundFamilies relies on to group the
// entries.
const std::map<std::pair<std::string, std::string>, Maker>& makers() {
  static const std::map<std::pair<std::string, std::string>, Maker> table = {
      {{"velmir", "laid"}, [] { return cardLaid(170, 3); }},
      {{"velmir", "blocked"}, refusal},
      {{"velmir", "scroll"},
       [] {
         Samples s = flick(0.05, 3500, 11);
         mixIn(s, bell(note(kA4), 0.06, 60), 0, 0.4);
         return s;
       }},
      {{"velmir", "trick_taken"},
       [] {
         return arpeggio({kC5, kE5, kG5}, 0.07, 0.35, 0.6);
       }},
      {{"velmir", "trick_equal"},
       [] {
         return arpeggio({kG4, kG4}, 0.12, 0.3, 0.5);
       }},
      {{"velmir", "game_won"},
       [] {
         return chord({kC4, kE4, kG4, kC5, kE5}, 0.9);
       }},
      {{"velmir", "game_lost"},
       [] {
         return arpeggio({kA4, kF4, kD4}, 0.16, 0.5, 0.3);
       }},
      {{"velmir", "game_ended"},
       [] {
         return chord({kC4, kG4, kC5}, 0.7);
       }},
      {{"velmir", "button"}, button},
      {{"velmir", "focus"}, tick},
      {{"velmir", "back"}, back},
      {{"zinko", "turned_up"}, [] { return cardLaid(230, 4); }},
      {{"zinko", "turned_back"},
       [] {
         Samples s;
         mixIn(s, flick(0.05, 1800, 6), 0, 0.9);
         mixIn(s, knock(140, 0.12), 0.003, 0.45);
         return s;
       }},
      {{"zinko", "taken"},
       [] {
         Samples s = flick(0.22, 1400, 8);
         mixIn(s, pluck(note(kA5), 0.25, 0.7, 31), 0.05, 0.6);
         return s;
       }},
      {{"zinko", "match"},
       [] {
         return chord({kC5, kE5, kG5}, 0.6);
       }},
      {{"zinko", "no_match"},
       [] {
         // kD4 - 1 is the semitone between kC4 and kD4, which has no constant of its own.
         return arpeggio({kE4, kD4 - 1}, 0.13, 0.35, 0.25);
       }},
      {{"zinko", "right"},
       [] {
         return arpeggio({kE5, kA5}, 0.08, 0.3, 0.7);
       }},
      {{"zinko", "wrong"}, refusal},
      {{"zinko", "new_round"},
       [] {
         Samples s;
         // The flicks start at 0, 0.06 and 0.12 seconds with 2200, 2600 and 3000 as their second
         // argument, and seeds 12, 13 and 14.
         for (int i = 0; i < 3; ++i) mixIn(s, flick(0.05, 2200 + 400 * i, 12 + i), 0.06 * i, 0.9);
         return s;
       }},
      {{"zinko", "record"},
       [] {
         return arpeggio({kC5, kE5, kG5, kC6}, 0.09, 0.55, 0.7);
       }},
      {{"zinko", "mode_start"},
       [] {
         return chord({kG4, kC5, kE5}, 0.5);
       }},
      {{"zinko", "focus"}, tick},
      {{"zinko", "back"}, back},
  };
  return table;
}

}  // namespace

const std::vector<SoundFamily>& soundFamilies() {
  static const std::vector<SoundFamily> families = [] {
    std::vector<SoundFamily> list;
    for (const auto& [key, maker] : makers()) {
      // One game's entries are neighbours in the sorted map, so comparing with the last family is
      // enough to tell when a new one begins. The empty test must come first, as back() needs an
      // element.
      if (list.empty() || list.back().game != key.first) list.push_back({key.first, {}});
      list.back().names.push_back(key.second);
    }
    return list;
  }();
  return families;
}

const SoundFamily* findSoundFamily(const std::string& game) {
  // The result points into the static list, so it stays valid until the program ends.
  for (const SoundFamily& f : soundFamilies())
    if (f.game == game) return &f;
  return nullptr;
}

std::vector<std::int16_t> makeSound(const std::string& game, const std::string& name) {
  // Game and name must match as a pair: "laid" exists for velmir, but asking zinko for it throws.
  const auto found = makers().find({game, name});
  if (found == makers().end()) throw std::runtime_error("no sound '" + name + "' for " + game);
  // The maker returns new samples on each call, so finish can change them in place without
  // affecting a later request.
  Samples s = found->second();
  finish(s, kLoudnessDb, kCeilingDb);
  return toPcm(s);
}

}  // namespace art::sounds

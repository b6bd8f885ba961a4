// Build-time tool that synthesises the games' sounds.
//
//   soundgen GAME OUTDIR      write every sound of the game (velmir, zinko) as OUTDIR/<name>.wav
//   soundgen check GAME DIR   check the sounds already written under DIR
//   soundgen list GAME        print the game's sound names, one a line
//
// Exits with status 1 and a message on standard error when anything fails, so a build that
// runs it stops there.
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "art/sounds/catalogue.h"
#include "art/sounds/synth.h"
#include "art/sounds/wav.h"

namespace {

using art::sounds::SoundFamily;

int usage() {
  std::cerr << "usage: soundgen GAME OUTDIR | soundgen check GAME DIR | soundgen list GAME\n"
            << "games:";
  for (const SoundFamily& f : art::sounds::soundFamilies()) std::cerr << ' ' << f.game;
  std::cerr << '\n';
  return 2;
}

const SoundFamily& familyOrThrow(const std::string& game) {
  const SoundFamily* family = art::sounds::findSoundFamily(game);
  if (!family) throw std::runtime_error("unknown game '" + game + "'");
  return *family;
}

std::string pathOf(const std::filesystem::path& dir, const std::string& name) {
  return (dir / (name + ".wav")).string();
}

void write(const SoundFamily& family, const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  for (const std::string& name : family.names)
    art::sounds::writeWav(pathOf(dir, name), art::sounds::makeSound(family.game, name),
                          art::sounds::kRate);
}

void check(const SoundFamily& family, const std::filesystem::path& dir) {
  std::vector<std::pair<std::string, double>> loudness;
  for (const std::string& name : family.names) {
    const art::sounds::WavData wav = art::sounds::readWav(pathOf(dir, name));
    art::sounds::checkSound(name, wav);
    loudness.emplace_back(name, art::sounds::loudnessDb(wav.samples));
  }
  art::sounds::checkLoudnessSpread(loudness);
}

int run(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "check" && argc == 4) {
    check(familyOrThrow(argv[2]), argv[3]);
    return 0;
  }
  if (command == "list" && argc == 3) {
    for (const std::string& name : familyOrThrow(argv[2]).names) std::cout << name << '\n';
    return 0;
  }
  if (argc == 3 && art::sounds::findSoundFamily(command)) {
    write(familyOrThrow(command), argv[2]);
    return 0;
  }
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "soundgen: " << e.what() << '\n';
    return 1;
  }
}

#pragma once
// Damaged picture sets for the games: every picture a game loads replaced by the same broken
// file, or by a directory, in a directory laid out as the program expects beside itself.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace reliability {

struct Damage {
  std::string name;
  // Makes the broken file's bytes; none when a directory takes the picture's place.
  std::vector<unsigned char> (*make)() = nullptr;
};

// Failure output and test names show a damage by its name.
inline void PrintTo(const Damage& damage, std::ostream* os) {
  *os << damage.name;
}

// The kinds of damage: every malformed file the decoder must refuse, and a directory.
const std::vector<Damage>& damageKinds();
// The kind of this name; throws std::out_of_range for an unknown one.
const Damage& damageNamed(const std::string& name);

// The picture files each game loads, relative to its own directory.
std::vector<std::string> velmirPictureNames();  // m/1.png .. m/11.png
std::vector<std::string> zinkoPictureNames();   // c.png, d.png

// Puts the damage at each of the names under `dir`, replacing whatever was there; directories
// on the way are made.
void placeDamage(const Damage& damage, const std::filesystem::path& dir,
                 const std::vector<std::string>& names);

}  // namespace reliability

/*
 * Turns the malformed PNG cases into named kinds of damage and puts a chosen one in place of a
 * game's pictures. A null `make`, as "Directory" has, tells placeDamage to create directories
 * instead of files.
 */
#include "tests/reliability/damaged_pictures.h"

#include <fstream>
#include <stdexcept>

#include "tests/platform/png_malformed.h"

namespace reliability {

const std::vector<Damage>& damageKinds() {
  // Built on the first call and kept until exit, so references handed out here and by damageNamed
  // stay valid.
  static const std::vector<Damage> kinds = [] {
    std::vector<Damage> all;
    for (const png_malformed::RefusedCase& c : png_malformed::kRefusedCases) {
      all.push_back({c.name, c.make});
    }
    all.push_back({"Directory", nullptr});
    return all;
  }();
  return kinds;
}

const Damage& damageNamed(const std::string& name) {
  for (const Damage& damage : damageKinds()) {
    if (damage.name == name) return damage;
  }
  throw std::out_of_range("no damage called " + name);
}

std::vector<std::string> velmirPictureNames() {
  std::vector<std::string> names;
  for (int i = 1; i <= 11; ++i) names.push_back("m/" + std::to_string(i) + ".png");
  return names;
}

std::vector<std::string> zinkoPictureNames() {
  return {"c.png", "d.png"};
}

void placeDamage(const Damage& damage, const std::filesystem::path& dir,
                 const std::vector<std::string>& names) {
  // Some broken files take a while to make (huge pictures squeezed small): once for all names.
  const std::vector<unsigned char> bytes =
      damage.make ? damage.make() : std::vector<unsigned char>{};
  for (const std::string& name : names) {
    const std::filesystem::path path = dir / name;
    std::filesystem::create_directories(path.parent_path());
    // Opening a leftover symlink would write through to its target, and a leftover directory could
    // not be opened as a file.
    std::filesystem::remove_all(path);
    if (!damage.make) {
      std::filesystem::create_directory(path);
      continue;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open ends here too: it sets the stream's fail state, and the write then does
    // nothing.
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace reliability

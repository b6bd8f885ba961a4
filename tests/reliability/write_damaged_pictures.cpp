// Writes a damaged picture set for the end-to-end runs, each file with the damage named for it,
// so one set holds several kinds at once.
// usage: write_damaged_pictures DIR NAME=KIND...   (e.g. m/1.png=ImageDataCrcBroken)
#include <cstdio>
#include <exception>
#include <string>

#include "tests/reliability/damaged_pictures.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DIR NAME=KIND...\n", argv[0]);
    return 2;
  }
  try {
    for (int i = 2; i < argc; ++i) {
      const std::string pair = argv[i];
      const std::size_t equals = pair.find('=');
      if (equals == std::string::npos) throw std::invalid_argument("no kind given in " + pair);
      const std::string name = pair.substr(0, equals);
      const reliability::Damage& damage = reliability::damageNamed(pair.substr(equals + 1));
      reliability::placeDamage(damage, argv[1], {name});
      std::printf("%s: %s\n", name.c_str(), damage.name.c_str());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}

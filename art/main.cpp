// Build-time tool that draws the games' card pictures.
//
//   art FAMILY OUTDIR         draw every picture of the family (velmir, zinko) under OUTDIR
//   art check FAMILY DIR      check pictures already written under DIR
//   art preview OUTDIR        draw mock-ups of the pictures as the games show them
//
// Exits with status 1 and a message on standard error when anything fails, so a build that
// runs it stops there.
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "art/family.h"
#include "art/preview.h"

namespace {

int usage() {
  std::cerr << "usage: art FAMILY OUTDIR | art check FAMILY DIR | art preview OUTDIR\n"
            << "families:";
  for (const art::Family& f : art::families()) std::cerr << ' ' << f.name;
  std::cerr << '\n';
  return 2;
}

const art::Family& familyOrThrow(const std::string& name) {
  const art::Family* family = art::findFamily(name);
  if (family == nullptr) throw std::runtime_error("unknown picture family '" + name + "'");
  return *family;
}

int run(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "check" && argc == 4) {
    art::checkFamily(familyOrThrow(argv[2]), argv[3]);
    return 0;
  }
  if (command == "preview" && argc == 3) {
    art::writePreviews(argv[2]);
    return 0;
  }
  if (argc == 3 && art::findFamily(command) != nullptr) {
    art::writeFamily(familyOrThrow(command), argv[2]);
    return 0;
  }
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "art: " << e.what() << '\n';
    return 1;
  }
}

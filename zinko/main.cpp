#include <array>

#include "cardgames/pictures.h"
#include "platform/process.h"
#include "zinko/game.h"

int main(int argc, char** argv) {
  static constexpr std::array pictures{cardgames::zinkoFaces, cardgames::zinkoBack};
  return platform::runProgram(argc, argv, zinko::Main, pictures);
}

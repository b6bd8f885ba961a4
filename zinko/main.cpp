#include "platform/process.h"
#include "zinko/game.h"

int main(int argc, char** argv) {
  return platform::runProgram(argc, argv, zinko::Main);
}

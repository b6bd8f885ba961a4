#include "platform/identity.h"
#include "platform/process.h"
#include "zinko/game.h"
#include "zinko_identity.h"

int main(int argc, char** argv) {
  // The desktop knows the window by its launcher's id, with the game's own icon.
  platform::setApplicationId(identity::kAppId);
  platform::setApplicationIcon(identity::kIcon, sizeof identity::kIcon);
  return platform::runProgram(argc, argv, zinko::Main);
}

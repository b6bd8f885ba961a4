/*
 * Hands control to the platform's runner, whose result becomes the exit code.
 */
#include "cardgames/pictures.h"
#include "platform/process.h"
#include "velmir/game.h"

int main(int argc, char** argv) {
  return platform::runProgram(argc, argv, velmir::Main, cardgames::velmirPictures);
}

#pragma once
// Start-up and the end of the program.
#include <string>

namespace platform {

// Records the program's path, makes its own directory the current directory, runs the game's
// entry routine and ends the program when the entry returns.
int runProgram(int argc, char** argv, void (*entry)());

// Closes the window and ends the process with status 0.
[[noreturn]] void endProgram();

// The directory of the running program (links resolved); empty before runProgram.
const std::string& programDirectory();
// The program's file name without its directory; the default window title.
const std::string& programName();

}  // namespace platform

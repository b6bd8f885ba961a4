#pragma once
// Start-up and the end of the program.
#include <string>

namespace platform {

// Records the program's path, makes its own directory the current directory, runs the game's
// entry routine and ends the program when the entry returns.
int runProgram(int argc, char** argv, void (*entry)());

// Closes the window and ends the process with status 0.
[[noreturn]] void endProgram();

// An interrupt, terminate or hang-up signal ends the program within a frame or two, with the
// status a shell shows for that signal (128 + its number). The work given here runs first, on
// the main thread at its next input query or wait: what must outlive the run is saved there.
void atStopSignal(void (*work)());
// Lets the stop signals end the program; runProgram does it before the game starts. A signal
// ignored when the program started stays ignored.
void catchStopSignals();

// The directory of the running program (links resolved); empty before runProgram.
const std::string& programDirectory();
// The program's file name without its directory; the default window title.
const std::string& programName();

}  // namespace platform

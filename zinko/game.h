#pragma once
// The program: start-up, the menu until Escape, saving the record, the end.

namespace zinko {

// The whole program, from opening the window to ending the process.
void Main();

// Opens the window, loads the pictures, reads the record file and builds the deck.
void startUp();

// Writes the record file and ends the program.
[[noreturn]] void leaveProgram();

}  // namespace zinko

#pragma once
// The game's routines: the helpers every screen shares, the two modes and the program itself.

namespace zinko {

// Shared by the screens.
int isMatch(int a, int b, int c);                        // 1 when the three cards form a triple
int inRect(int px, int py, int x, int y, int w, int h);  // 1 strictly inside the box
void pollInput();                                        // samples pointer, clicks and Escape
int timerTick();                                         // 1 when the animation timer ticked

// Zinko-Speed: one game of ten rounds.
void runSpeed();
// Deals one round: the top pair and an offer of four in which one card completes it, all
// turned face down at once and starting to open.
void dealRound();

// Zinko-Memory: one game on the 9 x 9 grid.
void runMemory();

// The program: start-up, the menu until Escape, saving the record, the end.
void Main();
// Opens the window, loads the pictures, reads the record file and builds the deck.
void startUp();
// Runs the menu until Escape is polled on it.
void runMenu();
// Writes the record file; also the last work of a program stopped by a signal.
void saveRecord();
// Writes the record file and ends the program.
[[noreturn]] void leaveProgram();

// Where the record is kept, relative to the program's directory.
inline constexpr const char* kRecordPath = "./pnt";

}  // namespace zinko

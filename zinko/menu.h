#pragma once
// The menu: the program's main loop, from which either mode starts and to which it returns.

namespace zinko {

// Runs the menu until Escape is polled on it.
void runMenu();

}  // namespace zinko

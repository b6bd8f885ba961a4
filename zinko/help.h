#pragma once
// What F1 shows: the rules in a few lines and the keys of the screen at hand.
#include "platform/help.h"
#include "zinko/globals.h"

namespace zinko {

platform::HelpPage helpFor(Screen screen);

}  // namespace zinko

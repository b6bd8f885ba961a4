#pragma once
// What F1 shows: the rules in a few lines and the keys of the screen at hand.
#include "platform/help.h"

namespace velmir {

platform::HelpPage HelpFor(int screen);

}  // namespace velmir

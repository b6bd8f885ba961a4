#pragma once
// Speech for players who play by ear, through the desktop's speech service. Off unless the
// player asks for it (an option, Ctrl+S, or the desktop's screen reader running).
#include <string>
#include <string_view>

namespace platform {

// Where the focus lands cuts whatever is being said, events included, and whatever waits (the
// lines of the frame it is said in excepted): a key is answered at once. What happens in the
// game is queued behind the line before it and never cut off by the next event.
enum class SpeechKind { kFocus, kEvent };

// Says the text when speech is on; nothing otherwise. Never waits for the speech service.
void say(std::string_view text, SpeechKind kind);

// Whether every line said so far has been spoken to its end (or cut); true with speech off, and
// where the service cannot tell. Timed play waits on it so that listening is not thinking time.
bool speechDone();

// Whether speech is on now (options, the desktop's screen-reader flag, Ctrl+S).
bool speechOn();

// Turns speech on or off, as Ctrl+S does (without keeping the choice); tests use it.
void setSpeechOn(bool on);

// Why speech was asked for and cannot be had ("" when nothing is wrong); help pages show it.
std::string speechProblem();

}  // namespace platform

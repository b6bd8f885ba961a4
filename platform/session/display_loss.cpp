// The connection to the display can break under a running program (the X server or the Wayland
// compositor stops at a logout or a crash). Xlib then calls its fatal-error handler and ends the
// process itself; the handler here does the program's leaving work first, as a stop signal would.
// SDL's Wayland driver instead reports the broken connection as a quit event, which the event
// pump hands over to be told apart from a close asked for by the user.
#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client-core.h>

#include "platform/frame/state.h"
#include "platform/session/window_system.h"

// Last: Xlib's macros (Bool, Status, None...) must not reach the platform's own headers.
#include <X11/Xlib.h>

namespace platform::detail {

namespace {

// Never returns: Xlib would end the process at once if it did.
int onDisplayLost(::Display* /*connection*/) {
  leaveOnDisplayLost();
}

}  // namespace

void watchDisplayConnection() {
  if (windowSystem() == WindowSystem::kX11) XSetIOErrorHandler(onDisplayLost);
}

void leaveIfDisplayLost() {
  if (windowSystem() != WindowSystem::kWayland || !display().window) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(display().window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
  // Set once the connection fails: a closed socket, a protocol error. A live connection
  // means the quit was the user's.
  if (info.info.wl.display && wl_display_get_error(info.info.wl.display) != 0) leaveOnDisplayLost();
}

void leaveOnDisplayLost() {
  // Held to the end: the program ends under it.
  leavingLock().lock();
  Display& d = display();
  const bool again = d.lost;  // lost again while leaving: the leaving work could not finish
  // From here on nothing goes to the display, not even its closing: it cannot answer.
  d.lost = true;
  if (!again) runStopWork();
  // A stop signal that comes with the loss (a logout brings both) decides how the program ends,
  // whichever of the two was noticed first; the leaving work has run once either way.
  if (const int signal = takeStopSignal()) endProgramOnSignal(signal);
  leaveProgram(1, again ? "" : "the display was lost");
}

}  // namespace platform::detail

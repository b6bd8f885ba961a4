#include "platform/graphics.h"

#include <string>

#include "platform/clock.h"
#include "platform/draw/frame_record.h"
#include "platform/frame/state.h"
#include "platform/input.h"
#include "platform/process.h"
#include "platform/render/canvas_driver.h"
#include "platform/render/frame_scaler.h"
#include "platform/session/window_system.h"

namespace platform {

namespace {

// The renderer the player names in SDL_RENDER_DRIVER, whichever it is; without one, an
// accelerated one.
SDL_Renderer* makeRenderer(SDL_Window* window) {
  if (const char* chosen = SDL_getenv("SDL_RENDER_DRIVER"); chosen && *chosen)
    return SDL_CreateRenderer(window, -1, 0);  // SDL takes the name from the environment
  for (const char* driver : {"opengl", "opengles2"}) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED))
      return renderer;
  }
  return nullptr;
}

[[noreturn]] void cannotOpen(const char* what) {
  detail::leaveProgram(1,
                       std::string("cannot open the game window: ") + what + ": " + SDL_GetError());
}

void setVsync(int on) {
  detail::Display& d = detail::display();
  if (d.vsync == on) return;
  SDL_RenderSetVSync(d.renderer, on);
  d.vsync = on;
}

}  // namespace

namespace detail {

// Software pacing: frame k of a run is due 1000 * k / rate ms after its first frame (16, 17, 17
// ms apart at 60); a late frame starts a new run from now instead of catching up. A frame counts
// as late once it is more than a millisecond past its time, so the ordinary overshoot of a sleep
// does not move the schedule.
void paceFrame() {
  detail::Display& d = detail::display();
  const std::int64_t now = detail::microsecondClock();
  if (!d.paceStarted) {  // the first frame of a run shows at once
    d.paceStarted = true;
    d.paceBase = now;
    d.paceFrame = 0;
    return;
  }
  const std::int64_t due = paceFrameDue(1);
  if (now > due + 1000) {
    d.paceBase = now;
    d.paceFrame = 0;
    return;
  }
  detail::sleepUntilMicros(due);
  passPaceFrames(1);
}

std::int64_t paceFrameDue(int ahead) {
  const detail::Display& d = detail::display();
  const int rate = d.refreshRate > 0 ? d.refreshRate : 60;
  return d.paceBase + (d.paceFrame + std::int64_t{ahead}) * 1000 / rate * 1000;
}

void passPaceFrames(int frames) {
  detail::Display& d = detail::display();
  const int rate = d.refreshRate > 0 ? d.refreshRate : 60;
  const std::int64_t at = std::int64_t{d.paceFrame} + frames;
  // Whole seconds move the base, keeping the numbers small over long runs.
  d.paceBase += at / rate * 1000000;
  d.paceFrame = static_cast<int>(at % rate);
}

}  // namespace detail

namespace {

// A synchronised flip of a frame that is not shown still lasts until the display's next
// vertical blank, counted from the last one a shown frame met.
void waitForBlankUnshown() {
  detail::Display& d = detail::display();
  SDL_DisplayMode mode{};
  int rate = d.refreshRate;
  if (SDL_GetWindowDisplayMode(d.window, &mode) == 0 && mode.refresh_rate > 0)
    rate = mode.refresh_rate;
  const std::int64_t period = 1000000 / rate;
  const std::int64_t now = detail::microsecondClock();
  if (d.lastBlank <= 0 || now - d.lastBlank > 60 * period) d.lastBlank = now;
  const std::int64_t next = d.lastBlank + ((now - d.lastBlank) / period + 1) * period;
  detail::sleepUntilMicros(next);
  d.lastBlank = next;
}

}  // namespace

namespace detail {

void closeDisplay() {
  Display& d = display();
  keepWindowPlacement();
  if (d.renderer) SDL_DestroyRenderer(d.renderer);
  if (d.window) SDL_DestroyWindow(d.window);
  const unsigned generation = d.generation + 1;
  d = Display{};
  d.generation = generation;
}

}  // namespace detail

void setApplicationTitle(const char* title) {
  detail::state().program.title = title ? title : "";
}

void openGraphicsWindow(int width, int height, int depth, int refreshRate, int /*flags*/) {
  detail::Display& d = detail::display();
  if (d.window) detail::closeDisplay();
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    cannotOpen("no video");
  // Without a display the game would run on unseen: say so and end instead.
  // (A window drawn where nobody sees it is good only for runs that read frames back.)
  const detail::WindowSystem system = detail::windowSystem();
  if (!detail::seams().unseenWindowAllowed &&
      (system == detail::WindowSystem::kNone || system == detail::WindowSystem::kOffscreen))
    detail::leaveProgram(1, "cannot open the game window: no display to show it on");
  const detail::ProgramPlace& program = detail::state().program;
  const std::string& title = program.title.empty() ? program.name : program.title;
  // The window opens at the size asked for, or as the player left it last time; whatever size it
  // has, the picture is scaled to fit with its proportions kept, bars around it.
  const detail::WindowOpening opening = detail::windowOpening(width, height, depth != 0);
  const int x = opening.centred ? SDL_WINDOWPOS_CENTERED : opening.x;
  const int y = opening.centred ? SDL_WINDOWPOS_CENTERED : opening.y;
  const Uint32 state =
      (opening.maximised && !opening.maximiseWhenShown ? SDL_WINDOW_MAXIMIZED : 0) |
      (opening.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  d.window = SDL_CreateWindow(title.c_str(), x, y, opening.width, opening.height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | state);
  if (!d.window) cannotOpen("no window");
  detail::windowOpened(opening);
  d.renderer = makeRenderer(d.window);
  if (!d.renderer) cannotOpen("no renderer");
  detail::watchDisplayConnection();
  // Drawing and pointer positions stay in the game's own pixels at any window size.
  SDL_RenderSetLogicalSize(d.renderer, width, height);
  // SDL's software renderer draws garbage or crashes on turned pictures that reach out of the
  // window: it gets only what lies inside.
  SDL_RendererInfo info{};
  const bool software =
      SDL_GetRendererInfo(d.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  detail::canvasDriver().setWindow(static_cast<float>(width), static_cast<float>(height), software);
  detail::canvasDriver().setPlainShade(software);
  SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
  d.width = width;
  d.height = height;
  d.refreshRate = refreshRate > 0 ? refreshRate : 60;
  clearFrame();
}

void flipFrame(int sync) {
  detail::Display& d = detail::display();
  if (!d.renderer || d.lost) return;
  detail::Seams& h = detail::seams();
  // A frame that draws exactly what is on screen is neither rendered nor shown.
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(d.renderer, &outputWidth, &outputHeight);
  const bool resized = outputWidth != d.shownWidth || outputHeight != d.shownHeight;
  const bool drawn = d.redraw || resized || h.drawEveryFrame ||
                     detail::canvasDriver().renderedSinceShown() || !detail::frameUnchanged();
  if (drawn) {
    detail::flushDrawing();
  } else {
    detail::canvasDriver().discard();
  }
  if (sync < 0)
    detail::paceFrame();
  else
    d.paceStarted = false;
  if (drawn) {
    if (h.beforePresent) h.beforePresent();
    if (h.syncToDisplay) setVsync(sync > 0 ? 1 : 0);
    detail::frameScaler().finishFrame();
    detail::drawHelpOnWindow();
    if (h.windowShown) h.windowShown();
    // Drawings lost on their way to the window leave it unfinished: the next frame is drawn.
    d.redraw = detail::frameScaler().lostThisFrame();
    SDL_RenderPresent(d.renderer);
    d.shownWidth = outputWidth;
    d.shownHeight = outputHeight;
    if (sync > 0) d.lastBlank = detail::microsecondClock();
    ++h.framesDrawn;
  } else if (sync > 0 && h.syncToDisplay) {
    waitForBlankUnshown();
  }
  detail::recordFrameShown(drawn);
  detail::canvasDriver().frameDone();
  detail::frameScaler().frameDone();
  // Looking for pads takes a while: not before the first frame is on screen.
  if (h.lookForPads) detail::startPads();
  // The next frame's first query reads the queue; a frame that asked for no input reads it here,
  // so the window keeps answering its messages (help's own frames ask for none).
  detail::catchUpInput();
  detail::inputMayBeBehind();
  if (h.followWindowFrame) detail::followWindowFrame();
  if (h.countFrames) ++h.framesShown;
  if (h.frameHook) h.frameHook(h.framesShown);
  // A still screen sleeps until something can change it.
  detail::restIfAsked(sync, !drawn);
  detail::runHelpIfWanted();
}

void clearFrame() {
  detail::Display& d = detail::display();
  if (!d.renderer || d.lost) return;
  detail::recordDrawCall(detail::DrawCall::Kind::kClear);
  detail::canvasDriver().clear();
}

void hideMousePointer() {
  SDL_ShowCursor(SDL_DISABLE);
}

}  // namespace platform

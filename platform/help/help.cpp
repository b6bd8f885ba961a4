// Help over the current screen. It opens as the frame in which F1 came is shown: that frame's
// drawings are kept and drawn again under the page in every frame of help, so the game's own
// code does not run at all until help closes.
#include "platform/help.h"

#include <algorithm>
#include <array>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/draw/frame_record.h"
#include "platform/frame/state.h"
#include "platform/graphics.h"
#include "platform/help/help_layout.h"
#include "platform/input.h"
#include "platform/rest.h"
#include "platform/speech.h"

namespace platform {

namespace {

constexpr double kDim = 0.6;  // how dark the screen goes under the page
constexpr double kPanelAlpha = 0.92;

detail::HelpState& help() {
  return detail::state().help;
}

// Draws a call of a shown frame again, in the drawing state it was made in.
void redraw(const detail::DrawCall& call) {
  using Kind = detail::DrawCall::Kind;
  detail::state().canvas = call.style;
  switch (call.kind) {
    case Kind::kClear:
      clearFrame();
      break;
    case Kind::kImage:
      drawImage(call.image, call.x, call.y, call.frame);
      break;
    case Kind::kText:
      drawText(call.text, call.x, call.y);
      break;
    case Kind::kRectangle:
      drawRectangle(call.x, call.y, call.width, call.height);
      break;
    case Kind::kPolygon:
      drawPolygon(call.points);
      break;
  }
}

// Dims the game's frame under the page, in the game's own pixels.
void dimFrame() {
  const detail::Display& d = detail::display();
  selectRotationAndScale(0, 1, 1);
  selectBlendMode(kAlpha);
  selectColour(0, 0, 0);
  selectAlpha(kDim);
  drawRectangle(0, 0, d.width, d.height);
}

void selectRgb(const Rgb& colour) {
  selectColour(colour.red, colour.green, colour.blue);
}

// The page in the window's own pixels, once the frame is in the window (see help_layout.h).
void drawPage(const HelpPage& page, int windowWidth, int windowHeight) {
  const detail::Display& d = detail::display();
  const detail::HelpLayout layout =
      detail::layOutHelp(page, windowWidth, windowHeight, d.width, d.height);
  if (layout.width <= 0 || layout.height <= 0) return;
  const int left = layout.left, top = layout.top, width = layout.width, height = layout.height;
  const int border = layout.border;
  selectRotationAndScale(0, 1, 1);
  selectBlendMode(kAlpha);
  selectRgb(page.panel);
  selectAlpha(kPanelAlpha);
  drawRectangle(left, top, width, height);
  selectAlpha(1.0);
  selectRgb(page.border);
  for (const auto& [x, y, w, h] : {std::array<int, 4>{left, top, width, border},
                                   std::array<int, 4>{left, top + height - border, width, border},
                                   std::array<int, 4>{left, top, border, height},
                                   std::array<int, 4>{left + width - border, top, border, height}})
    drawRectangle(x, y, w, h);
  for (const detail::HelpRow& row : layout.rows) {
    selectRgb(row.role == detail::HelpRow::Role::kText ? page.text : page.heading);
    selectScale(row.scale, row.scale);
    drawText(row.text, row.x, row.y);
  }
}

}  // namespace

void setHelp(std::function<HelpPage()> page) {
  help().page = std::move(page);
}

bool helpShown() {
  return help().open;
}

namespace detail {

namespace {

// Help closes as this message is handled: nothing pressed while it showed reaches the game, not
// even the press that closes it, while what comes after that press does, on the game's screen.
void closeOnThis(HelpState& h) {
  h.closing = true;
  InputState& input = state().input;
  input.forgetPresses();
  input.focus.moves.clear();
}

}  // namespace

bool helpTakesKeys() {
  const HelpState& h = help();
  return (h.open || h.wanted) && !h.closing;
}

void askForHelp() {
  if (helpTakesKeys()) {
    closeOnThis(help());
  } else {
    help().wanted = true;
  }
}

bool helpClosesOn(const SDL_Event& event) {
  detail::HelpState& h = help();
  // Messages after the F1 that opens help are help's, even those read in the same frame as it.
  if (!helpTakesKeys()) return false;
  switch (event.type) {
    case SDL_KEYDOWN:
      if (event.key.repeat) return false;
      if (event.key.keysym.sym == SDLK_F1 || event.key.keysym.sym == SDLK_ESCAPE) {
        closeOnThis(h);
        return true;
      }
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
      closeOnThis(h);
      return true;
    case SDL_WINDOWEVENT:
      // A request to close the window closes help too, and stays for the game to read.
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeOnThis(h);
      return false;
    case SDL_QUIT:
      closeOnThis(h);
      return false;
    default:
      return false;
  }
}

void runHelpIfWanted() {
  detail::HelpState& h = help();
  if (h.open) return;  // help's own frames
  if (!h.wanted || !h.page || !display().renderer) {
    h.wanted = false;
    h.closing = false;  // a close typed after an F1 that opened nothing
    return;
  }
  h.wanted = false;
  const std::vector<detail::DrawCall> screen = frameRecord().shown;
  const TCanvas kept = state().canvas;
  h.showing = h.page();
  detail::readHelpAloud(h.showing);
  const std::int64_t heldFrom = microsecondClock();
  h.open = true;
  // A close typed right after the F1 (in the same frame) closes it again at once.
  while (!h.closing) {
    for (const detail::DrawCall& call : screen) redraw(call);
    dimFrame();
    // The page goes on once the frame is in the window (drawHelpOnWindow); what it drew last
    // is noted here, so that a help frame like the one on screen is not drawn again.
    std::vector<DrawCall>& drawing = frameRecord().drawing;
    h.pageFrom = drawing.size();
    drawing.insert(drawing.end(), h.pageCalls.begin(), h.pageCalls.end());
    restUntilInput();  // the page stands still until a key, a click or a pad closes it
    flipFrame(-1);
  }
  h.open = false;
  // The rest of the page is not read once it is gone; the player hears where the game stands.
  if (speechOn()) {
    detail::hushSpeech();
    say(h.showing.closedLine, SpeechKind::kFocus);
  }
  h.showing = HelpPage{};
  h.pageCalls.clear();
  h.closing = false;
  state().clock.heldMicros += microsecondClock() - heldFrom;
  state().canvas = kept;
}

void drawHelpOnWindow() {
  HelpState& h = help();
  const Display& d = display();
  if (!h.open || !d.renderer || d.lost) return;
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(d.renderer, &width, &height) != 0) return;
  // The page's calls stand in the frame's record in place of those noted for it, in the window's
  // pixels, not the game's.
  std::vector<DrawCall>& drawing = frameRecord().drawing;
  drawing.resize(std::min(drawing.size(), h.pageFrom));
  const TCanvas kept = state().canvas;
  TCanvasDriver& driver = canvasDriver();
  const bool cuts = driver.cutsAtEdges();
  flushDrawing();
  SDL_RenderSetLogicalSize(d.renderer, 0, 0);  // the whole window, pixel for pixel
  driver.setWindow(static_cast<float>(width), static_cast<float>(height), cuts);
  drawPage(h.showing, width, height);
  flushDrawing();
  driver.setWindow(static_cast<float>(d.width), static_cast<float>(d.height), cuts);
  SDL_RenderSetLogicalSize(d.renderer, d.width, d.height);
  h.pageCalls.assign(drawing.begin() + static_cast<std::ptrdiff_t>(h.pageFrom), drawing.end());
  state().canvas = kept;
}

}  // namespace detail

}  // namespace platform

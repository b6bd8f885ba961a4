// Help over the current screen. It opens as the frame in which F1 came is shown: that frame's
// drawings are kept and drawn again under the page in every frame of help, so the game's own
// code does not run at all until help closes.
#include "platform/help.h"

#include <algorithm>
#include <array>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/detail/frame_record.h"
#include "platform/detail/state.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace platform {

namespace {

constexpr int kMargin = 24;      // inside the panel, around the text
constexpr int kLineHeight = 18;  // the 8 x 16 font with two pixels between lines
constexpr int kTitleScale = 2;
constexpr double kDim = 0.6;  // how dark the screen goes under the page
constexpr double kPanelAlpha = 0.92;

detail::HelpState& help() {
  return detail::state().help;
}

// Draws a call of a shown frame again, in the drawing state it was made in.
void redraw(const testing::DrawCall& call) {
  using Kind = testing::DrawCall::Kind;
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

void drawPage(const HelpPage& page) {
  const detail::Display& d = detail::display();
  selectRotationAndScale(0, 1, 1);
  selectBlendMode(kAlpha);
  selectColour(0, 0, 0);
  selectAlpha(kDim);
  drawRectangle(0, 0, d.width, d.height);

  int widest = textWidth(page.title) * kTitleScale;
  for (const std::string& line : page.lines) widest = std::max(widest, textWidth(line));
  const int titleHeight = textHeight() * kTitleScale;
  const int width = widest + 2 * kMargin;
  const int height = 2 * kMargin + titleHeight + kLineHeight / 2 +
                     static_cast<int>(page.lines.size()) * kLineHeight;
  const int left = (d.width - width) / 2, top = std::max(0, (d.height - height) / 2);

  selectColour(page.panel.red, page.panel.green, page.panel.blue);
  selectAlpha(kPanelAlpha);
  drawRectangle(left, top, width, height);
  selectAlpha(1.0);
  selectColour(page.border.red, page.border.green, page.border.blue);
  for (const auto& [x, y, w, h] : {std::array<int, 4>{left, top, width, 2},
                                   std::array<int, 4>{left, top + height - 2, width, 2},
                                   std::array<int, 4>{left, top, 2, height},
                                   std::array<int, 4>{left + width - 2, top, 2, height}})
    drawRectangle(x, y, w, h);

  selectColour(page.heading.red, page.heading.green, page.heading.blue);
  selectScale(kTitleScale, kTitleScale);
  drawText(page.title, left + kMargin, top + kMargin);
  selectScale(1, 1);
  selectColour(page.text.red, page.text.green, page.text.blue);
  int y = top + kMargin + titleHeight + kLineHeight / 2;
  for (const std::string& line : page.lines) {
    drawText(line, left + kMargin, y);
    y += kLineHeight;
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

void askForHelp() {
  if (help().open) {
    help().closing = true;
  } else {
    help().wanted = true;
  }
}

bool helpClosesOn(const SDL_Event& event) {
  detail::HelpState& h = help();
  if (!h.open) return false;
  switch (event.type) {
    case SDL_KEYDOWN:
      if (event.key.repeat) return false;
      if (event.key.keysym.sym == SDLK_F1 || event.key.keysym.sym == SDLK_ESCAPE) {
        h.closing = true;
        return true;
      }
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
      h.closing = true;
      return true;
    case SDL_WINDOWEVENT:
      // A request to close the window closes help too, and stays for the game to read.
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) h.closing = true;
      return false;
    case SDL_QUIT:
      h.closing = true;
      return false;
    default:
      return false;
  }
}

void runHelpIfWanted() {
  detail::HelpState& h = help();
  if (!h.wanted || h.open || !h.page || !display().renderer) {
    h.wanted = false;
    return;
  }
  h.wanted = false;
  const std::vector<testing::DrawCall> screen = frameRecord().shown;
  const TCanvas kept = state().canvas;
  const HelpPage page = h.page();
  detail::readHelpAloud(page);
  const std::int64_t heldFrom = microsecondClock();
  h.open = true;
  h.closing = false;
  while (!h.closing) {
    for (const testing::DrawCall& call : screen) redraw(call);
    drawPage(page);
    flipFrame(-1);
  }
  h.open = false;
  h.closing = false;
  state().clock.heldMicros += microsecondClock() - heldFrom;
  // Nothing pressed while help showed reaches the game, not even the press that closed it.
  state().input.forgetPresses();
  state().input.focus.moves.clear();
  state().canvas = kept;
}

}  // namespace detail

}  // namespace platform

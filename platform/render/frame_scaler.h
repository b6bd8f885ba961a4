#pragma once
// How a frame, drawn in the game's own pixels, reaches a window of another size.
//
// At the game's size and larger, drawings go straight to the window and the renderer scales each
// one (SDL's logical size): edges, text and turned cards are drawn at the window's resolution
// and stay crisp, nothing is resampled twice.
//
// Smaller, scaling each drawing on its own would drop whole rows of pixels from text and cards.
// The frame is then drawn at the game's size into a picture of its own, which is smoothed down
// to the window: halved with linear filtering (a 2 x 2 average) while more than half is to go,
// then scaled the rest of the way with linear filtering, so every row of the frame counts.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <SDL.h>

#include <vector>

#include "platform/render/renderer_stamp.h"

namespace platform::detail {

class TFrameScaler {
 public:
  // Before the frame's first drawing reaches the renderer: chooses where the frame is drawn for
  // the window's size now. Later calls in the same frame change nothing.
  void beginDrawing();
  // The frame is drawn: when it went to a picture of its own, that is scaled into the window.
  // After this, drawings go to the window itself until the next frame begins.
  void finishFrame();
  // Whether this frame is drawn away from the window, at the game's size.
  bool drawingAside() const { return aside_; }
  // The renderer says the content of drawing targets is gone; with `device`, every texture is.
  void targetsLost(bool device);
  // Whether content drawn aside during this frame was lost before it was shown: the frame shown
  // may miss parts, and the next one has to be drawn in full.
  bool lostThisFrame() const { return lostThisFrame_; }
  // The frame is shown or skipped: a new one begins.
  void frameDone();

 private:
  struct Stage {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  // The pictures from the game's size down to about `scale` of it; false when one cannot be made.
  bool prepareStages(SDL_Renderer* renderer, int width, int height, float scale);
  void dropStages();

  std::vector<Stage> stages_;  // the game's size first, then halves of the one before
  detail::RendererStamp stamp_;
  bool begun_ = false;
  bool aside_ = false;
  bool lostThisFrame_ = false;
};

TFrameScaler& frameScaler();

}  // namespace platform::detail

#include "platform/render/frame_scaler.h"

#include <algorithm>

#include "platform/frame/state.h"
#include "platform/render/renderer_setup.h"

namespace platform::detail {

namespace {

// A picture the renderer draws into, smoothed when it is scaled and copied over what is there.
SDL_Texture* makeStage(SDL_Renderer* renderer, int width, int height) {
  return detail::makeTexture(renderer, width, height,
                             {.format = SDL_PIXELFORMAT_ARGB8888,
                              .access = SDL_TEXTUREACCESS_TARGET,
                              .smooth = true,
                              .blend = SDL_BLENDMODE_NONE});
}

}  // namespace

void TFrameScaler::dropStages() {
  for (const Stage& stage : stages_)
    if (stage.texture && stamp_.current()) SDL_DestroyTexture(stage.texture);
  stages_.clear();
}

bool TFrameScaler::prepareStages(SDL_Renderer* renderer, int width, int height, float scale) {
  if (stamp_.renew()) stages_.clear();  // an older renderer took its textures with it
  // Halves while the window's picture is at most half of the last stage, so that the last
  // scaling, by more than one half, lets every row of its picture count.
  std::vector<Stage> wanted{{nullptr, width, height}};
  const float pictureWidth = scale * static_cast<float>(width);
  while (wanted.back().width > 1 && 2 * pictureWidth <= static_cast<float>(wanted.back().width))
    wanted.push_back({nullptr, (wanted.back().width + 1) / 2, (wanted.back().height + 1) / 2});
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (i < stages_.size() && stages_[i].width == wanted[i].width &&
        stages_[i].height == wanted[i].height) {
      wanted[i].texture = stages_[i].texture;
      stages_[i].texture = nullptr;
    } else {
      wanted[i].texture = makeStage(renderer, wanted[i].width, wanted[i].height);
    }
  }
  dropStages();
  stages_ = std::move(wanted);
  for (const Stage& stage : stages_)
    if (!stage.texture) {
      dropStages();
      return false;
    }
  return true;
}

void TFrameScaler::beginDrawing() {
  if (begun_) return;
  const detail::Display& d = detail::display();
  if (!d.renderer || d.lost || d.width <= 0 || d.height <= 0) return;
  begun_ = true;
  int outputWidth = 0, outputHeight = 0;
  if (SDL_GetRendererOutputSize(d.renderer, &outputWidth, &outputHeight) != 0) return;
  const float scale = std::min(static_cast<float>(outputWidth) / static_cast<float>(d.width),
                               static_cast<float>(outputHeight) / static_cast<float>(d.height));
  if (scale >= 1 || scale <= 0) return;
  // Without a picture of its own (no memory for it), the frame is drawn straight to the window,
  // scaled as at any other size.
  if (!prepareStages(d.renderer, d.width, d.height, scale)) return;
  aside_ = SDL_SetRenderTarget(d.renderer, stages_.front().texture) == 0;
}

void TFrameScaler::finishFrame() {
  if (!aside_) return;
  aside_ = false;
  SDL_Renderer* renderer = detail::display().renderer;
  if (!renderer || !stamp_.current()) return;
  for (std::size_t i = 1; i < stages_.size(); ++i) {
    SDL_SetRenderTarget(renderer, stages_[i].texture);
    SDL_RenderCopy(renderer, stages_[i - 1].texture, nullptr, nullptr);
  }
  SDL_SetRenderTarget(renderer, nullptr);  // the window, in the game's pixels again
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);  // the bars around the picture
  SDL_RenderCopy(renderer, stages_.back().texture, nullptr, nullptr);
}

void TFrameScaler::targetsLost(bool device) {
  detail::display().redraw = true;
  if (aside_ || begun_) lostThisFrame_ = true;
  if (!device) return;
  // The textures themselves are gone: new ones are made when next needed, and whatever this
  // frame still draws goes to them.
  SDL_Renderer* renderer = detail::display().renderer;
  if (aside_ && renderer) SDL_SetRenderTarget(renderer, nullptr);
  dropStages();
  aside_ = false;
  begun_ = false;
}

void TFrameScaler::frameDone() {
  begun_ = false;
  aside_ = false;
  lostThisFrame_ = false;
}

}  // namespace platform::detail

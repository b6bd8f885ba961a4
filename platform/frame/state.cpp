#include "platform/frame/state.h"

#include "platform/sound/sound_inside.h"

namespace platform {

namespace detail {

PlatformState& state() {
  // Never destroyed: pictures the games keep in static objects may still go at exit, and they
  // ask the display whether their textures are still there.
  static PlatformState* const everything = new PlatformState();
  return *everything;
}

void resetState() {
  PlatformState& s = state();
  s.driver.discard();
  closePads();
  closeDisplay();  // the renderer takes every texture with it
  const unsigned generation = s.display.generation;
  s = PlatformState{};
  s.display.generation = generation;
  resetSound();
}

bool RendererStamp::renew() {
  const unsigned now = display().generation;
  if (generation_ == now) return false;
  generation_ = now;
  return true;
}

bool RendererStamp::current() const {
  return generation_ == display().generation && display().renderer != nullptr;
}

void flushDrawing() {
  state().driver.flush();
}

TCanvasDriver& canvasDriver() {
  return state().driver;
}

TFrameScaler& frameScaler() {
  return state().scaler;
}

TexturePages& texturePages() {
  return state().texturePages;
}

}  // namespace detail

}  // namespace platform

#pragma once
// Everything the platform keeps between calls, in one list, and the one reset that puts it all
// back as a program starts. Each room keeps its own slice, with what each part means, in its own
// inside header (frame/frame_state.h, input/input_state.h, speech/speech_state.h, ...), beside
// the routines it offers the other rooms; this list only gathers them.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include "platform/canvas.h"
#include "platform/draw/font_state.h"
#include "platform/draw/frame_record.h"
#include "platform/frame/frame_state.h"
#include "platform/help/help_state.h"
#include "platform/images/image_state.h"
#include "platform/input/input_state.h"
#include "platform/numbers/random_state.h"
#include "platform/render/canvas_driver.h"
#include "platform/render/frame_scaler.h"
#include "platform/render/texture_pages.h"
#include "platform/session/session_state.h"
#include "platform/speech/speech_state.h"
#include "platform/time/clock_state.h"

namespace platform::detail {

struct PlatformState {
  Display display;
  Seams seams;
  ClockState clock;
  InputState input;
  Pads pads;
  HelpState help;
  TCanvas canvas;             // the drawing state the select operations change
  TCanvasDriver driver;       // drawings on their way to the renderer
  TFrameScaler scaler;        // how the frame reaches a window of another size
  TexturePages texturePages;  // texture pages shared by every picture
  FontGlyphs font;
  FrameRecord record;  // what the frame being drawn and the frame on screen drew
  ImageSettings images;
  RandomGenerator random;
  ProgramPlace program;
  WindowKeeping windowKeeping;
  StopWork stop;
  SpeechState speech;
  RestState rest;
};

// The state. It lives until the process ends, past every static object of the games, whose
// pictures may still go at exit.
PlatformState& state();
// Everything back as a program starts: the window closes (its textures go with its renderer),
// and the renderer count moves on.
void resetState();

inline Display& display() {
  return state().display;
}
inline Seams& seams() {
  return state().seams;
}

}  // namespace platform::detail

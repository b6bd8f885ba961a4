#pragma once
// What a frame drew, call by call, with the whole drawing state of each call. The platform keeps
// the record of the frame being drawn and of the frame last shown; the test session hands
// the latter to tests, which compare it with what the screens should draw.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <vector>

#include "platform/draw/draw_call.h"

namespace platform::detail {

struct FrameRecord {
  std::vector<DrawCall> drawing;  // since the last shown frame
  std::vector<DrawCall> shown;    // of the frame on screen
  // Counts every change of any image (pixels or handle): the same calls on changed pictures make
  // another picture. A frame is taken to show the images as they were when it drew its first
  // one, so a change made after that brings the next frame back.
  unsigned long long imageChanges = 0;
  unsigned long long imageChangesShown = 0;  // as the frame on screen drew its first image
  unsigned long long imageChangesAtFirstImage = 0;
  bool imageDrawn = false;  // the frame being drawn has drawn an image
};
FrameRecord& frameRecord();

// Notes a call of the frame being drawn, with the drawing state now in force.
DrawCall& recordDrawCall(DrawCall::Kind kind);
// An image was made, changed or destroyed.
void noteImageChanged();
// Whether the frame being drawn would show exactly what is on screen.
bool frameUnchanged();
// The frame being drawn was shown (drawn), or skipped as unchanged.
void recordFrameShown(bool drawn);

}  // namespace platform::detail

#include "velmir/scene.h"

#include <stdexcept>

#include "platform/canvas.h"
#include "platform/mathx.h"
#include "velmir/globals.h"

namespace velmir {

int UnassignedEvent() {
  throw std::logic_error("velmir: an object's event handler was never set");
}

void Styl(float rot, float sx, float sy, int bm, int r, int g, int b, float a) {
  platform::selectColour(r, g, b);
  platform::selectRotationAndScale(rot, sx, sy);
  platform::selectBlendMode(bm);
  platform::selectAlpha(a);
}

HalfSize HitHalfSize(const o& obj) {
  if (obj.txt.empty()) return {50.0f, 60.0f};
  return {platform::textWidth(obj.txt) * obj.sx * 0.5f, platform::textHeight() * obj.sy * 0.5f};
}

namespace {

// Two turned rectangles behind a hovered label, swaying by up to 2 degrees either way.
void DrawHighlight(const o& obj, const HalfSize& half) {
  const float w = obj.rot + 2.0f * static_cast<float>(platform::degreeCosine(0.08 * tmsRun));
  Styl(w, 2.7f * half.hw, 3.9f * half.hh, 4, 130, 130, 150, 0.2f);
  platform::drawImage(imgs[0].get(), obj.px, obj.py, 0);
  Styl(w, 2.4f * half.hw, 3.4f * half.hh, 3, 0, 0, 100, 0.1f);
  platform::drawImage(imgs[0].get(), obj.px, obj.py, 0);
}

}  // namespace

namespace {

// Strict edges: a pointer exactly on the border is outside. Turn and shift are ignored.
bool UnderPointer(const o& obj, const HalfSize& half) {
  return obj.a > 0 && obj.px - half.hw < mx && mx < obj.px + half.hw && obj.py - half.hh < my &&
         my < obj.py + half.hh && obj.opt[0] == 0;
}

}  // namespace

void o::Updt(void (*underLabels)()) {
  // Where boxes overlap, the last object under the pointer is the hovered one; it is known before
  // the walk, so that only it keeps its shift: a card under it fades as any other does.
  hov = nullptr;
  for (o* obj : objs) {
    if (obj && UnderPointer(*obj, HitHalfSize(*obj))) hov = obj;
  }
  bool labelsBegun = false;
  for (o* obj : objs) {
    if (!obj) continue;
    if (obj->a > 0) {
      // Labels come after every picture in objs: what goes between is drawn once, before them.
      if (!labelsBegun && !obj->txt.empty()) {
        labelsBegun = true;
        if (underLabels) underLabels();
      }
      const HalfSize half = HitHalfSize(*obj);
      // Every label under the pointer shows its highlight, under the label itself.
      if (UnderPointer(*obj, half) && !obj->txt.empty()) DrawHighlight(*obj, half);
      obj->Drw(static_cast<int>(half.hw), static_cast<int>(half.hh));
    }
    obj->m = 0;
    // On the game screens the hovered card keeps its shift: that is how the mover's card rises.
    if (scr == kStartScreen || obj != hov) {
      obj->ox *= 0.91f;
      obj->oy *= 0.91f;
    }
  }
  if (hov) hov->m = clk;
  if (!labelsBegun && underLabels) underLabels();
}

void o::Drw(int dx, int dy) const {
  Styl(rot, sx, sy, bm, r, g, b, a);
  if (img) platform::drawImage(img, px + ox, py + oy, 0);
  // The label stays put while the picture glides.
  if (!txt.empty()) platform::drawText(txt, px - dx, py - dy);
}

}  // namespace velmir

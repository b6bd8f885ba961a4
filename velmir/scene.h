#pragma once
// Scene objects: everything drawn and clicked apart from the background, the score boxes, the
// game-over texts and the pointer. Objects are made once; the frame loop moves them around and
// reads their click codes after Updt has hit-tested and drawn them all.
#include <array>
#include <string>

#include "platform/object.h"

namespace platform {
class TImage;
}

namespace velmir {

// Default of an object's event handler: no object ever gets a handler of its own, so a call
// through it is a programming error.
int UnassignedEvent();

// The terse names here and in the screens (o, pl, Updt, Drw, GmFrm) are the game's fixed names.
// A card, a button or the emblem.
struct o : platform::Object {
  const platform::TImage* img = nullptr;  // drawn at frame 0; shared, owned by imgs
  int r = 255, g = 255, b = 255;          // tint, 0-255
  float px = 0, py = 0;                   // centre of the picture and of the hit box
  float rot = 0;                          // degrees, clockwise
  int id = 0;                             // not used by the game
  float a = 1.0f;              // alpha; a <= 0 hides the object and takes it out of reach
  std::string txt;             // a non-empty label makes a text object
  float sx = 1.0f, sy = 1.0f;  // scale
  int bm = 3;                  // blend mode number of the drawing layer
  // Options. A member cannot share its type's name, so the option array is `opt`, not `o`.
  // opt[0] = 1 makes the object ignore the pointer; the rest are unused.
  std::array<int, 10> opt{};
  int (*ev)() = UnassignedEvent;  // never assigned or called by the game
  float ox = 0, oy = 0;           // animation shift of the picture, decays toward 0
  int wrt = 0;                    // a card's face value, 0-10
  int m = 0;                      // click code this frame: 0 none, 1 pressed, 2 held

  // Once a frame: hit-tests and draws every object of objs, clears click codes, decays shifts
  // and hands the frame's click code to the object under the pointer. `underLabels` draws
  // whatever goes above every picture and below the labels (the focus ring).
  static void Updt(void (*underLabels)() = nullptr);
  // Draws the object; the label's top-left corner goes dx, dy up and left of the centre.
  void Drw(int dx, int dy) const;
};

// A seat.
struct pl : platform::Object {
  std::string nm;             // name, not used
  int sc = 0;                 // scroll position of the hand display, may go negative
  std::array<o*, 201> crd{};  // hand slots 1-110; a null slot is empty
  int u = 0;                  // score
};

// Sets the whole drawing style in one go: colour, rotation and scale, blend mode, alpha.
void Styl(float rot, float sx, float sy, int bm, int r, int g, int b, float a);

// Half-sizes of an object's hit box: 50 x 60 for pictures, half the scaled label for text.
struct HalfSize {
  float hw, hh;
};
HalfSize HitHalfSize(const o& obj);

}  // namespace velmir

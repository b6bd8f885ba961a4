#pragma once
// One of the 81 cards: its index, four attributes of three values each, and its flip angle.
#include "platform/object.h"

namespace zinko {

// Flip angles: 0 face down, 90 edge-on (invisible), 180 face up.
constexpr int kClosed = 0;
constexpr int kEdgeOn = 90;
constexpr int kOpen = 180;
// One animation step turns a card by this many degrees.
constexpr int kFlipStep = 9;

// States reported by Knt::gS.
constexpr int kStateClosing = -2;
constexpr int kStateClosed = -1;
constexpr int kStateHidden = 0;  // also a card on its way to edge-on
constexpr int kStateOpen = 1;
constexpr int kStateOpening = 2;

// Knt and its terse members (up, dr, gS, ...) are the game's fixed names.
struct Knt : platform::Object {
  int iN = 0;  // card index 0-80, also the frame of its face picture
  int fm = 0;  // the four attributes, 0-2 each, as cardAttributes(iN) gives them
  int fa = 0;
  int an = 0;
  int ad = 0;
  int r = 0;   // current flip angle
  int rt = 0;  // flip angle the card is turning towards

  // Draws the card centred on (x, y) at cardSize, narrowed by its flip angle. The scale it
  // selects stays in force afterwards.
  virtual int dr(int x, int y);
  // One animation step towards the target angle.
  virtual int up();
  // Jumps to the target angle.
  virtual int un();
  virtual int op();  // start turning face up
  virtual int cl();  // start turning face down
  virtual int hd();  // start turning edge-on, out of view
  virtual int gS() const;
  virtual int iM() const;  // 1 while turning
  virtual int iV() const;  // 1 while the face shows
};

// Fills in the index and the attributes of card n (see zinko/attributes.h).
void setCardIndex(Knt& card, int n);

}  // namespace zinko

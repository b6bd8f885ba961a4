/*
 * Flips a card by angle: op, cl and hd only set the target rt, up moves r towards it one step per
 * call, and dr, gS, iM and iV read the outcome.
 */
#include "zinko/card.h"

#include "platform/canvas.h"
#include "platform/mathx.h"
#include "zinko/attributes.h"
#include "zinko/globals.h"

namespace zinko {

// Card 5, for example, gets fm 0, fa 0, an 0, ad 1.
void setCardIndex(Knt& card, int n) {
  const Attributes a = cardAttributes(n);
  card.iN = n;
  card.fm = a.fm;
  card.fa = a.fa;
  card.an = a.an;
  card.ad = a.ad;
}

// Width shrinks with the sine of r: half at 30 degrees, nothing at 90.
int Knt::dr(int x, int y) {
  const float s = static_cast<float>(cardSize) / static_cast<float>(cellSize);
  platform::selectScale(s * (1.0 - platform::degreeSine(r)), s);
  // Without both pictures there is nothing sensible to show for a card.
  if (!faceImage || !backImage) return 0;
  if (r > kEdgeOn) {
    platform::drawImage(faceImage.get(), x, y, iN);
  } else {
    platform::drawImage(backImage.get(), x, y, 0);
  }
  return 0;
}

// A remainder below one step is taken whole, so r lands exactly on rt, as the equality tests in gS
// and iM need.
int Knt::up() {
  if (platform::integerAbsoluteValue(r - rt) >= kFlipStep) {
    r += kFlipStep * platform::integerSign(rt - r);
  } else {
    r = rt;
  }
  return 0;
}

int Knt::un() {
  r = rt;
  return 0;
}

int Knt::op() {
  rt = kOpen;
  return 0;
}

int Knt::cl() {
  rt = kClosed;
  return 0;
}

int Knt::hd() {
  rt = kEdgeOn;
  return 0;
}

int Knt::gS() const {
  if (r == rt) {
    if (r == kClosed) return kStateClosed;
    if (r == kOpen) return kStateOpen;
    return kStateHidden;
  }
  if (rt == kClosed) return kStateClosing;
  if (rt == kOpen) return kStateOpening;
  // Reported from the moment hd is called, before the card gets there.
  return kStateHidden;
}

int Knt::iM() const {
  return r != rt ? 1 : 0;
}

int Knt::iV() const {
  return r > kEdgeOn ? 1 : 0;
}

}  // namespace zinko

#include "velmir/game.h"

#include <memory>

#include "cardgames/pictures.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/help.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/rest.h"
#include "velmir/focus.h"
#include "velmir/globals.h"
#include "velmir/help.h"
#include "velmir/rules.h"
#include "velmir/screens.h"
#include "velmir/sounds.h"
#include "velmir/speech.h"
#include "velmir/stillness.h"

namespace velmir {

namespace {

constexpr int kFaceValues = 11;
static_assert(cardgames::velmirPictures.size() == kFaceValues, "one picture a face value");
// Image flags: masked, filtered, mip-mapped, and dynamic for the pixel that is written.
constexpr int kWhitePixelFlags = platform::kImageMasked | platform::kImageFiltered |
                                 platform::kImageMipmapped | platform::kImageDynamic;
constexpr int kPictureFlags =
    platform::kImageMasked | platform::kImageFiltered | platform::kImageMipmapped;

void LoadImages() {
  // Drawn with a scale, this one pixel fills any rectangle centred on the drawing point.
  imgs[0] = platform::createImage(1, 1, 1, kWhitePixelFlags);
  if (imgs[0]) {
    if (platform::TPixmap* pixels = platform::lockImage(imgs[0].get(), 0)) {
      pixels->WritePixel(0, 0, -1);
      platform::unlockImage(imgs[0].get());
    }
  }
  platform::selectMaskColour(255, 0, 0);
  // A picture that does not load leaves its slot empty; those cards go without a picture.
  for (int i = 1; i <= kFaceValues; ++i) {
    imgs[i] = platform::loadImage(cardgames::velmirPictures[i - 1], kPictureFlags);
  }
}

o* NewObj() {
  objStore.push_back(std::make_unique<o>());
  return objStore.back().get();
}

void DrawBackground() {
  const Backdrop& b = kBackdrop;
  Styl(b.rot, b.sx, b.sy, 3, b.r, b.g, b.b, 1.0f);
  platform::drawImage(imgs[11].get(), b.px, b.py, 0);
}

void ReadClick() {
  clk = 0;
  if (platform::mouseButtonHeld(platform::kMouseLeft)) clk = 2;
  if (platform::mouseHits(platform::kMouseLeft) != 0) {
    clk = 1;
    // A press anywhere ends a full trick, before the hit test: the same press may play a card.
    if (TrickFull()) {
      EndTrk();
      SayTrickEnd();
    }
  }
}

}  // namespace

void MakeObjs() {
  for (int i = 1; i <= kCardCount; ++i) {
    o* card = NewObj();
    card->sx = card->sy = static_cast<float>(kCardScale);
    card->wrt = (i - 1) % kFaceValues;
    card->img = imgs[card->wrt + 1].get();
    card->a = 0;
    objs[i] = card;
  }
  lbl = {"", "1Pl", "2Pl", "Exit", "", "<-", "->"};
  for (int k = 1; k <= 6; ++k) {
    o* button = NewObj();
    button->txt = lbl[k];
    button->px = sw / 2;
    button->py = sh / 2 + 85 * k;
    button->sx = 2.2f;
    button->sy = 2.7f;
    button->rot = k == 1 ? -6 : k == 2 ? 5 : k == 3 ? -3 : 0;
    objs[kOnePlayer - 1 + k] = button;
  }
  // The emblem takes the place of the fourth label and ignores the pointer.
  o* emblem = objs[kEmblem];
  emblem->px = kEmblemPlace.px;
  emblem->py = kEmblemPlace.py;
  emblem->sx = kEmblemSx;
  emblem->sy = kEmblemSy;
  emblem->opt[0] = 1;
  emblem->txt = "";
  emblem->img = imgs[11].get();
}

void LoopFrame() {
  // The sways run on tmsRun, which goes on smoothly where the clock wraps.
  objs[kEmblem]->rot = EmblemRot(tmsRun);
  // Every random draw of a frame comes from a generator seeded with the clock.
  platform::seedRandom(tms);
  tmr->Wait();
  tms = platform::millisecondClock();
  tmsRun = tmsFollower.follow(tms);
  platform::clearFrame();

  // Escape or a close request during a game only returns to the start screen.
  if (platform::keyHits(platform::kKeyEscape) != 0 || platform::closeRequested()) {
    if (scr != kStartScreen) {
      Scrn(kStartScreen);
    } else {
      platform::endProgram();
    }
  }

  DrawBackground();
  // The focus settles before a press ends the trick: the press that ends it on the computer's
  // turn hands the turn to the player, and must not land on the hand the focus then goes to.
  MoveFocus();
  ReadClick();
  mx = static_cast<float>(platform::mouseX());
  my = static_cast<float>(platform::mouseY());
  // The focus ring goes under the labels, so that it never hides one.
  o::Updt(DrawFocus);

  // A button fires while the pointer is on it with the button pressed or held.
  if (objs[kExit]->m != 0) platform::endProgram();
  if (objs[kOnePlayer]->m != 0) Scrn(kOnePlayerGame);
  if (objs[kTwoPlayer]->m != 0) Scrn(kTwoPlayerGame);

  if (scr == kOnePlayerGame || scr == kTwoPlayerGame) GmFrm();
  if (scr == kGameOver) GameOverFrame();
  // A key read by the next frame was typed after this frame's press: it acts on the screen that
  // press led to.
  FollowScreen();
  DrawPointer();
  SpeakFrame();
  SoundFrame();
  // A still table sleeps until the player acts.
  if (TableStill()) platform::restUntilInput(SleptFrame);
  platform::flipFrame(1);
  if (platform::framesSlept() > 0) AfterSleep();
}

void Main() {
  platform::setApplicationTitle("Velmir");
  platform::openGraphicsWindow(sw, sh, 0, 60, 0);
  platform::selectAutoMidHandle(true);
  LoadImages();
  MakeObjs();
  tmr.emplace(60);
  platform::hideMousePointer();
  platform::setHelp([] { return HelpFor(scr); });
  // Runs before the first seeding, so the first fly-in comes from the generator's start state.
  Scrn(kStartScreen);
  for (;;) LoopFrame();
}

}  // namespace velmir

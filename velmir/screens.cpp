#include "velmir/screens.h"

#include <array>

#include "platform/canvas.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "velmir/globals.h"
#include "velmir/rules.h"

namespace velmir {

namespace {

constexpr int kHandSize = 55;

void ShowStartScreen() {
  for (int i = kOnePlayer; i <= kEmblem; ++i) objs[i]->a = 1;
  objs[kLeft]->a = 0;
  objs[kRight]->a = 0;
  // Cards 1-14 lie on an arc and glide onto it from up to 500 pixels away.
  for (int i = 1; i <= 14; ++i) {
    o* card = objs[i];
    const Place place = ArcCardPlace(i);
    card->px = place.px;
    card->py = place.py;
    card->ox = static_cast<float>(platform::randomReal(-500, 500));
    card->oy = static_cast<float>(platform::randomReal(-500, 500));
    card->rot = place.rot;
    card->a = 1;
  }
  for (int i = 15; i <= kCardCount; ++i) objs[i]->a = 0;
}

void StartGame() {
  turn = 2;
  plrs[1] = pl{};
  plrs[2] = pl{};
  sums[1] = sums[2] = 0;
  // Empties the table of an abandoned game and hands the first lead to seat 1.
  EndTrk();
  for (int i = kOnePlayer; i <= kRight; ++i) objs[i]->a = 0;
  // No shuffle: both hands hold 0..10 five times over in the same order.
  for (int i = 1; i <= kHandSize; ++i) {
    plrs[1].crd[i] = objs[i];
    plrs[2].crd[i] = objs[kHandSize + i];
  }
}

// Walks seat j's hand and table row: the mover's hovered card rises and plays on a press,
// table cards take their places and make up the sum, and the hand shows eight cards at most.
void LayOutSeat(int j) {
  sums[j] = 0;
  std::array<o*, 111> q{};
  int k = 0, n = 0;
  for (int l = 1; l <= 110; ++l) {
    if (o* r = plrs[j].crd[l]) {
      q[++k] = r;
      // turn is read afresh at every slot: once a card is played the other seat moves.
      if (j == turn) {
        if (r == hov && r->oy > -20) r->oy -= 3.5f;
        if (hov == r && hov->m == 1) PlyCrd(j, l);
      }
    }
    if (o* t = tbl[j][l]) {
      ++n;
      const Place place = TableCardPlace(j, n);
      t->px = place.px;
      t->py = place.py;
      t->a = 1;
      t->rot = place.rot;
      sums[j] += t->wrt;
    }
  }
  if (k == 0) {
    clk = 0;
    scr = kGameOver;
  }
  n = 0;
  for (int m = 1; m <= k; ++m) {
    const int x = HandIndex(plrs[j].sc, m, k);
    if (n < kShownCards) {
      ++n;
      const Place place = HandCardPlace(j, n);
      q[x]->a = 1;
      q[x]->px = place.px;
      q[x]->py = place.py;
      q[x]->rot = place.rot;
    }
  }
}

void DrawScoreBox(int j) {
  const int y = sh - 30 - (j - 1) * 560;
  // The shade blend darkens whatever lies beneath the box.
  Styl(0, 1, 1, 5, 140, 140, 160, 0.5f);
  platform::drawRectangle(sw - 165, y, 150, 22);
  Styl(0, 2, 0.9f, 3, 225, 225, 255, 0.8f);
  const std::string text = ScoreText(j);
  // The unscaled width, while the text is drawn twice as wide: it grows to both sides.
  const int w = platform::textWidth(text);
  platform::drawText(text, sw - 95 - w, y + 4);
}

}  // namespace

int HandIndex(int sc, int m, int k) {
  const int rem = (sc + m - 1) % k;
  return (rem < 0 ? rem + k : rem) + 1;
}

std::string ScoreText(int j) {
  return platform::integerToString(sums[j]) + "/" + platform::integerToString(plrs[j].u);
}

void Scrn(int s) {
  clk = 0;
  scr = s;
  if (s == kStartScreen) {
    ShowStartScreen();
  } else {
    StartGame();
  }
}

void GmFrm() {
  // Only the mover's hand scrolls, a step a frame while an arrow is held.
  if (objs[kLeft]->m == 2) plrs[turn].sc -= 1;
  if (objs[kRight]->m == 2) plrs[turn].sc += 1;
  // The arrows stand at the edges between the table and the mover's hand.
  for (int k = 0; k <= 1; ++k) {
    o* arrow = objs[kLeft + k];
    arrow->px = static_cast<float>(40 + k * (sw - 80));
    arrow->py = static_cast<float>(sh - 180 - (turn - 1) * 230);
    arrow->a = 1;
  }
  for (int i = 1; i <= kCardCount; ++i) objs[i]->a = 0;
  LayOutSeat(1);
  LayOutSeat(2);
  DrawScoreBox(1);
  DrawScoreBox(2);
  if (scr == kOnePlayerGame && turn == 2) CpuMv();
}

void GameOverFrame() {
  Styl(-40, 4, 4, 3, 255, 255, 255, 1.0f);
  // The first frame scores the cards still on the table; later frames find it empty.
  EndTrk();
  sums[1] = sums[2] = 0;
  // Taken after the table is scored, so that the first frame already names the real winner.
  const std::string verdict = Verdict();
  // A press always starts a one-player game, whichever mode was played.
  if (clk == 1) Scrn(kOnePlayerGame);
  platform::drawText(verdict, sw / 2 - 100, sh / 2);
  platform::drawText(platform::integerToString(platform::integerMaximum(plrs[1].u, plrs[2].u)),
                     sw / 2 - 30, sh / 2 + 10);
}

void DrawPointer() {
  for (int i = 0; i <= 1; ++i) {
    // The polygon is scaled about the window's corner, so its points are given divided by Q.
    const float q = 2.75f - 0.75f * i;
    Styl(0, q, q, 3, 10, 10, i == 0 ? 0 : 255, 0.4f + 0.1f * i);
    const float x = mx / q + 6.0f * i;
    const float y = my / q + 4.5f * i;
    poly = {x, y, x + 20, y + 10, x + 15, y + 15};
    platform::drawPolygon(poly);
  }
}

}  // namespace velmir

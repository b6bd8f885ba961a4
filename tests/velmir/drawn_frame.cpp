// The frame a screen must draw, worked out from the scene the frame before left: the
// background, every object with its highlight, the score boxes, the game-over texts and the
// pointer, each in its style, and the cards, buttons and emblem where the screens put them.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/draw_calls.h"
#include "tests/velmir/headless.h"
#include "velmir/globals.h"

namespace velmir::test {
namespace {

using draw_test::DrawCall;
using draw_test::Style;

// What a frame's drawing depends on, as the frame before left it.
struct Scene {
  std::array<std::optional<o>, 201> objs;
  float mx = 0, my = 0;
  int scr = 0, tms = 0;
  std::array<int, 3> sums{}, scores{};
};

Scene Capture() {
  Scene s;
  for (int i = 0; i <= 200; ++i)
    if (objs[i]) s.objs[i] = *objs[i];
  s.mx = mx, s.my = my, s.scr = scr, s.tms = tms;
  s.sums = sums;
  s.scores = {0, plrs[1].u, plrs[2].u};
  return s;
}

std::string Decimal(int n) {
  return std::to_string(n);
}

// What never changes once start-up has made the objects, and where the game screens put the
// cards, buttons and arrows: these come from the rules of the screens, not from the scene read
// back, so a drawing that strays from them shows as a difference.
void PlaceByTheRules(int i, o& obj, const Scene& before) {
  static const char* const kLabels[] = {"1Pl", "2Pl", "Exit", "", "<-", "->"};
  static const float kTurns[] = {-6, 5, -3, 0, 0, 0};
  const bool inGame = before.scr == kOnePlayerGame || before.scr == kTwoPlayerGame;
  if (i >= 1 && i <= kCardCount) {
    obj.img = imgs[(i - 1) % 11 + 1].get();
    obj.sx = obj.sy = 0.6f;
    obj.bm = 3;
    obj.r = obj.g = obj.b = 255;
    if (inGame) {
      // A shown card lies either in a hand display or on the table.
      for (int p = 1; p <= 2; ++p) {
        for (int n = 1; n <= 4; ++n) {
          if (tbl[p][n] == objs[i]) {
            obj.px = 90.0f * n + 175, obj.py = p == 1 ? 350 : 250, obj.rot = 10;
            return;
          }
        }
      }
      const bool seat1 = obj.py > 300;
      obj.py = seat1 ? 500 : 100;
      obj.rot = -4;
      obj.px = static_cast<float>(90 * std::clamp((static_cast<int>(obj.px) + 5) / 90, 1, 8) - 5);
    }
  } else if (i >= kOnePlayer && i <= kRight && i != kEmblem) {
    const int k = i - kOnePlayer;
    obj.txt = kLabels[k];
    obj.sx = 2.2f, obj.sy = 2.7f, obj.rot = kTurns[k];
    obj.bm = 3, obj.r = obj.g = obj.b = 255;
    if (i <= kExit) obj.px = 400, obj.py = 385.0f + 85 * k;
    if (i >= kLeft && inGame) {
      obj.px = i == kLeft ? 40 : 760;
      obj.py = turn == 1 ? 420 : 190;
    }
  } else if (i == kEmblem) {
    obj.img = imgs[11].get();
    obj.px = 410, obj.py = 120, obj.sx = 1, obj.sy = 2;
    obj.bm = 3, obj.r = obj.g = obj.b = 255, obj.a = 1;
  }
}

// The frame after `before`, whose clock reads `now`, when no input came in between.
std::vector<DrawCall> ExpectedFrame(const Scene& before, int now) {
  using namespace draw_test;
  std::vector<DrawCall> calls{clearCall()};
  // The background: picture 11, turned 85 degrees, stretched 9 by 18, tinted blue-grey.
  calls.push_back(imageCall(imgs[11].get(), 0, -870, 590, {85, 9, 18, 3, 190, 190, 230, 1}));
  for (int i = 0; i <= 200; ++i) {
    if (!before.objs[i] || before.objs[i]->a <= 0) continue;
    o obj = *before.objs[i];
    PlaceByTheRules(i, obj, before);
    // The emblem sways on the clock of the frame before.
    if (i == kEmblem) obj.rot = float(75 + 2 * std::cos(0.1 * before.tms * M_PI / 180));
    float hw = 50, hh = 60;
    if (!obj.txt.empty()) hw = 8.0f * obj.txt.size() * obj.sx * 0.5f, hh = 16 * obj.sy * 0.5f;
    const bool hit = obj.px - hw < before.mx && before.mx < obj.px + hw &&
                     obj.py - hh < before.my && before.my < obj.py + hh && obj.opt[0] == 0;
    if (hit && !obj.txt.empty()) {
      const double w = obj.rot + 2 * std::cos(0.08 * now * M_PI / 180);
      calls.push_back(imageCall(imgs[0].get(), 0, obj.px, obj.py,
                                {w, 2.7f * hw, 3.9f * hh, 4, 130, 130, 150, 0.2}));
      calls.push_back(imageCall(imgs[0].get(), 0, obj.px, obj.py,
                                {w, 2.4f * hw, 3.4f * hh, 3, 0, 0, 100, 0.1}));
    }
    const Style own{obj.rot, obj.sx, obj.sy, obj.bm, obj.r, obj.g, obj.b, obj.a};
    if (obj.img) calls.push_back(imageCall(obj.img, 0, obj.px + obj.ox, obj.py + obj.oy, own));
    if (!obj.txt.empty())
      calls.push_back(textCall(obj.txt, obj.px - int(hw), obj.py - int(hh), own));
  }
  if (before.scr == kOnePlayerGame || before.scr == kTwoPlayerGame) {
    for (int j = 1; j <= 2; ++j) {
      const int y = 570 - (j - 1) * 560;
      calls.push_back(rectangleCall(635, y, 150, 22, {0, 1, 1, 5, 140, 140, 160, 0.5}));
      const std::string text = Decimal(before.sums[j]) + "/" + Decimal(before.scores[j]);
      calls.push_back(
          textCall(text, 705 - 8.0 * text.size(), y + 4, {0, 2, 0.9, 3, 225, 225, 255, 0.8}));
    }
  }
  if (before.scr == kGameOver) {
    const Style big{-40, 4, 4, 3, 255, 255, 255, 1};
    calls.push_back(
        textCall(before.scores[1] > before.scores[2] ? "PL1 Win" : "PL2 Win", 300, 300, big));
    calls.push_back(textCall(Decimal(std::max(before.scores[1], before.scores[2])), 370, 310, big));
  }
  for (int i = 0; i <= 1; ++i) {
    const float q = 2.75f - 0.75f * i;
    const float x = before.mx / q + 6 * i, y = before.my / q + 4.5f * i;
    calls.push_back(polygonCall({x, y, x + 20, y + 10, x + 15, y + 15},
                                {0, q, q, 3, 10, 10, i == 0 ? 0 : 255, 0.4 + 0.1 * i}));
  }
  return calls;
}

}  // namespace

void HeadlessTest::ExpectDrawnAsWorkedOut(int frame) {
  auto before = std::make_shared<Scene>();
  At(frame - 1, [before] { *before = Capture(); });
  At(frame, [this, before, frame] {
    SCOPED_TRACE("frame " + std::to_string(frame));
    ASSERT_EQ(tms, session.clockNow());
    draw_test::expectCalls(session.drawnCalls(), ExpectedFrame(*before, tms));
  });
}

}  // namespace velmir::test

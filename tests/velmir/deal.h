#pragma once
// A dealt game without a window, for the rules and computer tables: the real objects and the
// real deal, with helpers that shape hands and table for one case.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "velmir/game.h"
#include "velmir/globals.h"
#include "velmir/rules.h"
#include "velmir/screens.h"

namespace velmir::test {

class DealTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    MakeObjs();
    Scrn(kTwoPlayerGame);
  }
  void TearDown() override { reset(); }

  // Replaces seat p's hand by cards of these face values in slots 1, 2, ...; each value may
  // appear up to five times (the seat's own cards are used).
  static void SetHand(int p, const std::vector<int>& values) {
    plrs[p].crd.fill(nullptr);
    int used[11] = {};
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int v = values[i];
      plrs[p].crd[i + 1] = objs[(p - 1) * 55 + 11 * used[v]++ + v + 1];
    }
  }

  // Puts cards of these face values on seat p's table row, oldest first. They are extra
  // objects, so hands stay as dealt.
  void Lay(int p, const std::vector<int>& values) {
    for (int v : values) {
      o& card = extra_.emplace_back();
      card.wrt = v;
      tbl[p][++cnt[p]] = &card;
    }
  }

  // The table sums as the game screen computes them each frame.
  static void SumTable() {
    for (int p = 1; p <= 2; ++p) {
      sums[p] = 0;
      for (int c = 1; c <= cnt[p]; ++c) sums[p] += tbl[p][c]->wrt;
    }
  }

  // First hand slot of seat p holding a card that is not blocked, 0 when none.
  static int FirstPlayableSlot(int p) {
    Blkd(p);
    for (int s = 1; s <= 110; ++s) {
      if (Playable(plrs[p].crd[s])) return s;
    }
    return 0;
  }

 private:
  std::deque<o> extra_;
};

}  // namespace velmir::test

#include "velmir/rules.h"

#include "platform/random.h"
#include "velmir/globals.h"
#include "velmir/sounds.h"
#include "velmir/speech.h"

namespace velmir {

namespace {

constexpr int kHandSlots = 110;

void EndGame(int p) {
  NoteStuck(p);
  clk = 0;
  scr = kGameOver;
}

}  // namespace

bool TrickFull() {
  return cnt[1] == kTrickCards && cnt[2] == kTrickCards;
}

bool HandInReach() {
  return scr == kTwoPlayerGame || (scr == kOnePlayerGame && turn == 1);
}

const std::array<int, 4>& Blkd(int p) {
  blk.fill(-1);
  if (cnt[p] > 0) blk[1] = tbl[p][cnt[p]]->wrt;
  const int q = 3 - p;
  if (cnt[q] > 0) blk[2] = tbl[q][cnt[q]]->wrt;
  if (cnt[q] > 1) blk[3] = tbl[q][cnt[q] - 1]->wrt;
  return blk;
}

bool Playable(const o* card) {
  return card && card->wrt != blk[1] && card->wrt != blk[2] && card->wrt != blk[3];
}

bool HasPlayable(int p) {
  for (int s = 1; s <= kHandSlots; ++s) {
    if (Playable(plrs[p].crd[s])) return true;
  }
  return false;
}

int PlyCrd(int p, int slot) {
  Blkd(p);
  // A seat that cannot play at all ends the game, even while its four cards are out.
  if (!HasPlayable(p)) {
    EndGame(p);
    return 0;
  }
  if (cnt[p] >= kTrickCards) return 0;
  if (slot < 1 || slot > kHandSlots) return 0;
  o* card = plrs[p].crd[slot];
  if (!card) return 0;
  if (!Playable(card)) {
    SayBlocked(card->wrt);
    SoundRefused(*card);
    return 0;
  }

  cnt[p] += 1;
  tbl[p][cnt[p]] = card;
  plrs[p].crd[slot] = nullptr;
  // The card glides in from the side, alternating left and right, seat 2's mirrored.
  card->oy = static_cast<float>(70 - 140 * (p - 1));
  card->ox = static_cast<float>(400 - 800 * ((cnt[p] + p - 1) % 2));
  turn = turn % 2 + 1;
  SayPlay(p, card->wrt);
  SoundLaid(p, cnt[p]);
  return 1;
}

void EndTrk() {
  turn = turn % 2 + 1;
  if (sums[1] != sums[2]) {
    const int winner = sums[1] > sums[2] ? 1 : 2;
    plrs[winner].u += sums[1] + sums[2];
  }
  // Cards that leave the table are out of the game for good.
  for (int p = 1; p <= 2; ++p) {
    for (int c = 1; c <= 8; ++c) {
      if (tbl[p][c]) tbl[p][c]->a = 0;
    }
  }
  cnt[1] = cnt[2] = 0;
  for (auto& row : tbl) row.fill(nullptr);
}

void CpuMv() {
  Blkd(2);
  if (!HasPlayable(2)) {
    EndGame(2);
    return;
  }
  int best = 0, choice = 0, last = 0;
  for (int s = 1; s <= kHandSlots; ++s) {
    const o* card = plrs[2].crd[s];
    if (!Playable(card)) continue;
    const int v = card->wrt;
    last = s;
    // Slightly ahead and this card is no better: sometimes stop looking.
    const double r1 = platform::randomReal(1, 3);
    if (sums[2] + r1 > sums[1] && v <= best && platform::randomReal(0, 1) < kCpuEarlyStopChance) {
      break;
    }
    if (v >= best) {
      best = v;
      choice = s;
    }
    // Well ahead: the best card seen so far will do.
    const double r3 = platform::randomReal(5, 10);
    if (sums[2] - r3 > sums[1]) break;
  }
  if (choice == 0) choice = last;
  PlyCrd(2, choice);
}

const char* Verdict() {
  return plrs[1].u > plrs[2].u ? "PL1 Win" : "PL2 Win";
}

}  // namespace velmir

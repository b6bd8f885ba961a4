/*
 * Decides whether three cards match and deals both modes, working on the shared deck by card
 * index. dealRound searches with isMatch for the card completing the top pair, while dealGrid
 * needs a grid zeroed beforehand.
 */
#include "zinko/rules.h"

#include "platform/random.h"
#include "zinko/globals.h"

namespace zinko {

// With values 0-2, all equal or all different is a sum divisible by three.
int isMatch(int a, int b, int c) {
  const Knt& x = deck[a];
  const Knt& y = deck[b];
  const Knt& z = deck[c];
  // Values 0, 1, 2 sum to 3 and pass; 1, 1, 2 sum to 4 and fail.
  if ((x.an + y.an + z.an) % 3 != 0) return 0;
  if ((x.ad + y.ad + z.ad) % 3 != 0) return 0;
  if ((x.fa + y.fa + z.fa) % 3 != 0) return 0;
  if ((x.fm + y.fm + z.fm) % 3 != 0) return 0;
  return 1;
}

void dealRound() {
  topA = platform::randomInteger(0, kDeckSize - 1);
  do {
    topB = platform::randomInteger(0, kDeckSize - 1);
  } while (topB == topA);

  int c;
  do {
    // Each attribute has one fitting value: 0 and 1 need 2, while 1 and 1 need 1.
    c = platform::randomInteger(0, kDeckSize - 1);
  } while (!isMatch(topA, topB, c));

  const int p = platform::randomInteger(0, kOfferSize - 1);
  offer[p] = c;
  for (int j = 0; j < kOfferSize; ++j) {
    if (j == p) continue;
    // Positions not dealt yet still hold last round's cards and take part in the comparison.
    do {
      offer[j] = platform::randomInteger(0, kDeckSize - 1);
      for (int k = 0; k < kOfferSize; ++k) {
        // A duplicate becomes c, which the loop condition rejects, forcing another draw.
        if (k != j && offer[k] == offer[j]) offer[j] = c;
      }
    } while (offer[j] == c || offer[j] == topA || offer[j] == topB);
  }

  for (int j = 0; j < kOfferSize; ++j) {
    Knt& card = deck[offer[j]];
    card.cl();
    card.un();
    card.op();
  }
  deck[topA].cl();
  deck[topB].cl();
  deck[topA].un();
  deck[topB].un();
  deck[topA].op();
  deck[topB].op();
}

void dealGrid() {
  for (int n = 0; n < kDeckSize; ++n) {
    int column, row;
    do {
      // Draws until a free cell turns up; this ends because 81 cards meet 81 empty cells.
      column = platform::randomInteger(0, kGridSide - 1);
      row = platform::randomInteger(0, kGridSide - 1);
    } while (grid[column][row] != 0);
    grid[column][row] = n + 1;
    deck[n].cl();
    deck[n].un();
  }
}

}  // namespace zinko

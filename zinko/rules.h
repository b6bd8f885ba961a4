#pragma once
// The rules: which triples match, and how a Zinko-Speed round and the Zinko-Memory grid are dealt.

namespace zinko {

// 1 when deck[a], deck[b] and deck[c] form a matching triple: every attribute all equal or all
// different over the three cards.
int isMatch(int a, int b, int c);

// Deals one Zinko-Speed round: the top pair and an offer of four in which one card completes
// it, all turned face down at once and starting to open.
void dealRound();

// Deals the whole deck face down onto random cells of the empty Zinko-Memory grid.
void dealGrid();

}  // namespace zinko

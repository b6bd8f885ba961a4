#pragma once
// The lines velmir's speech tests expect, written out once: each screen's line with its keys, and
// a hand as H reads it.
#include <string>
#include <vector>

namespace velmir::test {

inline const std::string kStart = "Start. Up and Down choose, Enter plays, F1 help.";
inline const std::string kGameKeys =
    "Left and Right choose a card, Enter plays, T trick, S scores, H hands, F1 help.";
inline const std::string kOnePlayer = "Game against the computer. " + kGameKeys;
inline const std::string kTwoPlayers = "Game for two players. " + kGameKeys;
inline const std::string kGameOverKeys = "Enter plays again, Escape start screen, F1 help.";

// A whole hand by value as H reads it, from the number of cards of each value 0 to 10.
inline std::string HandLine(const std::string& whose, const std::vector<int>& counts) {
  int total = 0;
  for (int n : counts) total += n;
  std::string line = whose + " hand, " + std::to_string(total) + " cards:";
  const char* sep = " ";
  for (std::size_t v = 0; v < counts.size(); ++v) {
    if (counts[v] == 0) continue;
    line += sep + std::to_string(counts[v]) + " of value " + std::to_string(v);
    sep = ", ";
  }
  return line + ".";
}

// A dealt hand: five cards of each value.
inline const std::vector<int> kFullHand(11, 5);

}  // namespace velmir::test

#pragma once
// The mapping from a card's index to its four attributes, for the game and the art tool alike.

// Plain C++ without the platform, so the art tool can include it without linking the game.
namespace zinko {

// Every combination of four attributes of three values each, once.
inline constexpr int kDeckSize = 81;

// A card's attributes, each 0-2, in the order Knt holds them.
struct Attributes {
  int fm, fa, an, ad;
};

// Base-three digits of n, with an running backwards: card 0 has an = 2, card 2 has an = 0.
constexpr Attributes cardAttributes(int n) {
  return {(n / 27) % 3, (n / 9) % 3, 2 - n % 3, (n / 3) % 3};
}

}  // namespace zinko

#pragma once
// Where the table puts its pictures: pure formulas of the window size, shared by the screens
// and by the art tool's preview, which shows the card pictures as the game lays them out.

#include "platform/mathx.h"

namespace velmir {

// Window size; every layout formula uses these.
constexpr int sw = 800;
constexpr int sh = 600;

// The centre of a picture and its turn in degrees, clockwise. The game keeps them in float;
// the art tool's preview works in double.
template <typename Real>
struct BasicPlace {
  Real px, py, rot;
};
using Place = BasicPlace<float>;

// Every card is drawn at this scale, both ways.
constexpr double kCardScale = 0.6;

// How many of a hand's cards show at once: display places 1 to kShownCards, the rest scrolled
// past with the arrow buttons.
constexpr int kShownCards = 8;

// Display place n (1-8) of seat j's hand: seat 1 at the bottom, seat 2 at the top.
constexpr Place HandCardPlace(int j, int n) {
  return {static_cast<float>(90 * n - 5), static_cast<float>(j == 1 ? sh - 100 : 100), -4};
}

// Column n (1-4) of seat j's row on the table, between the hands.
constexpr Place TableCardPlace(int j, int n) {
  return {static_cast<float>(90 * n + 175), static_cast<float>(j == 1 ? sh - 250 : 250), 10};
}

// Where start-screen card i (1-14) rests on its arc below the buttons. Cards right of the
// centre lean clockwise, those left of it the other way; the lean follows the centre as
// stored, so the game's comes from its float centre.
template <typename Real = float>
BasicPlace<Real> ArcCardPlace(int i) {
  const double t = (i + 9) * 11.0;
  const auto px = static_cast<Real>(sw / 2 + 450 * platform::degreeSine(t));
  const auto py = static_cast<Real>(sh / 2 + 220 + 250 * platform::degreeCosine(t));
  return {px, py, static_cast<Real>(1.1 * platform::degreeAtan2(px - sw / 2, sh))};
}

// The emblem on the start screen: the picture of face value 10 at twice its height, swaying by
// 2 degrees either way about its resting turn.
constexpr Place kEmblemPlace{sw / 2 + 10, 120, 75};
constexpr float kEmblemSx = 1;
constexpr float kEmblemSy = 2;
// Its turn at time t of the millisecond clock, followed across the clock's wrap.
inline float EmblemRot(long long t) {
  return static_cast<float>(kEmblemPlace.rot + 2 * platform::degreeCosine(0.1 * t));
}

// The background: the picture of face value 10, turned and stretched far beyond the window,
// tinted blue-grey.
struct Backdrop {
  float px, py, rot, sx, sy;
  int r, g, b;
};
constexpr Backdrop kBackdrop{sw / 2 - 1270, sh / 2 + 290, 85, 9, 18, 190, 190, 230};

}  // namespace velmir

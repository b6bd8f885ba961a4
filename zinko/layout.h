#pragma once
// Where the screens put their cards and click zones, in window pixels: one set of formulas for
// the screens that draw and hit-test them, the focus that rings them and the tests that click
// them.

namespace zinko {

// The window; every screen lays itself out in it.
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;

// Card sides on screen.
constexpr int kLargeCardSize = 120;  // on the menu and in Zinko-Speed
constexpr int kSmallCardSize = 80;   // in Zinko-Memory and at program start

struct Point {
  int x, y;
};

// A box in window pixels: its left, its top and its size.
struct Box {
  int x, y, w, h;
  constexpr Point centre() const { return {x + w / 2, y + h / 2}; }
};

// The square box of a card of the given side drawn about a centre.
constexpr Box cardBox(Point centre, int side) {
  return {centre.x - side / 2, centre.y - side / 2, side, side};
}

// The menu: its two click zones are the black strips between the bands, each the whole width;
// a click counts strictly between a zone's top and its bottom.
constexpr int kMemoryZoneTop = 112;
constexpr int kMemoryZoneBottom = 262;
constexpr int kSpeedZoneTop = 486;
constexpr int kSpeedZoneBottom = 646;
constexpr Box kMemoryZone{0, kMemoryZoneTop, kWindowWidth, kMemoryZoneBottom - kMemoryZoneTop};
constexpr Box kSpeedZone{0, kSpeedZoneTop, kWindowWidth, kSpeedZoneBottom - kSpeedZoneTop};

// Zinko-Speed: the two top cards, and the bottom row of offered cards, position 0 at the left.
constexpr Point kTopA{400, 300};
constexpr Point kTopB{600, 300};
constexpr Point offerCentre(int position) {
  return {200 + 200 * position, 600};
}
constexpr Box offerBox(int position, int side = kLargeCardSize) {
  return cardBox(offerCentre(position), side);
}

// Zinko-Memory: the grid's cells, with a gap between and around them, column 0 and row 0 at the
// top left; and the strip that shows this attempt's cards a second time, pick i at
// kPickStripX, 100 * (i + 1).
constexpr int kCellGap = 5;
constexpr int kPickStripX = 840;
constexpr Box cellBox(int column, int row, int side = kSmallCardSize) {
  const int step = side + kCellGap;
  return {column * step + kCellGap, row * step + kCellGap, side, side};
}
constexpr Point cellCentre(int column, int row, int side = kSmallCardSize) {
  return cellBox(column, row, side).centre();
}

}  // namespace zinko

// Mock-ups of how the pictures appear in the games, for looking at them while drawing:
// the two-seat table with its magnified background and emblem, and the matching game's sheet
// at its smallest drawing size, in colour and in greyscale.
#pragma once

#include <string>

namespace art {

// Writes velmir_background.png, velmir_table.png, velmir_start.png, velmir_cards.png,
// zinko_sheet.png and zinko_grey.png into outDir.
void writePreviews(const std::string& outDir);

}  // namespace art

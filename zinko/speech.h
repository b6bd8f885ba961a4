#pragma once
// What the game says aloud for a player who plays by ear: each new screen with its keys, the
// place the focus lands on, Zinko-Speed's rounds and picks, Zinko-Memory's turned cards and
// judgements, and the reading keys. Nothing is said, and nothing here runs, while speech is off.
#include <string>
#include <vector>

namespace zinko {

// A card in words, count first: "two blue striped diamonds".
std::string cardWords(int card);
// The lines of the help that name the words cardWords uses.
std::vector<std::string> cardWordsHelp();
// The place the focus is on, as a focus move says it; help says it again as it closes.
std::string focusPlaceWords();

// The focus code notes each focus move, so that the place is said even where it stays put.
void noteFocusMove();

// Once a frame, after the screen's work: names a new screen or Zinko-Speed round, says where
// the focus landed and answers the reading keys.
void speakFrame();

// Zinko-Speed: the bottom card at `position` was picked; roundPoints are the round's. The tenth
// pick also says the game's end, its total and the record.
void sayPick(int position);

// Zinko-Memory: a card was turned face up.
void sayTurned(int card);
// Zinko-Memory: three open cards were judged, and attempts counts them.
void sayJudgement(bool match);

}  // namespace zinko

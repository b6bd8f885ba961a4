#pragma once
// Speech runs in a process of its own: the game's own program started again with a hidden first
// argument, which links nothing new and needs no file beside the games. That process alone loads
// speech-dispatcher's library, which ends its process on a reply it cannot read and reads
// replies without a bound; whatever the service does, the game's process keeps its frames, its
// memory and its way out. The two talk over a pair of sequenced-packet sockets, one message a
// packet, so neither side ever reads half a line.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/speech.h"

namespace platform::detail {

// The first argument that makes the program the speech process. No player types it.
inline constexpr std::string_view kSpeechProcessArgument = "--cardgames-speech-process";
// The speech process's end of the sockets.
inline constexpr int kSpeechProcessSocket = 3;
// The longest line sent; longer lines are cut there (no game says that much at once).
inline constexpr std::size_t kLongestSpokenLine = 4000;
// How much memory the speech process may take for its data: the library's unbounded reads end
// that process, never the game's.
inline constexpr std::uint64_t kSpeechProcessData = 96u << 20;

// What the game sends.
struct SpeechOrder {
  enum class What { kSay, kHush, kConnect, kRate } what = What::kSay;
  SpeechKind kind = SpeechKind::kEvent;
  std::uint64_t number = 0;  // of a line (kSay), or the last line sent (kHush)
  std::uint64_t group = 0;   // the frame a line was said in
  int rate = 0;
  std::string text;
};
std::string encodeOrder(const SpeechOrder& order);
std::optional<SpeechOrder> decodeOrder(std::string_view packet);

// What the speech process reports.
struct SpeechReport {
  enum class What { kDone, kConnected, kProblem } what = What::kDone;
  std::uint64_t number = 0;  // kDone: this line and every one before it are done with
  std::string problem;       // kProblem: why there is no speech, one short line
};
std::string encodeReport(const SpeechReport& report);
std::optional<SpeechReport> decodeReport(std::string_view packet);

// Runs the speech process when argv[1] asks for it and never returns then; returns at once
// otherwise. The start-up calls it before anything else.
void runSpeechProcessIfAsked(int argc, char** argv);

}  // namespace platform::detail

#pragma once
// Cards as a listener knows them: the words speech says a card in, read back into its four
// features, the one card that completes two, and the face picture drawn at a point.
#include <array>
#include <optional>
#include <regex>
#include <string>

#include "platform/testing/draw_call.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/attributes.h"
#include "zinko/globals.h"

namespace zinko_test {

// A card as its words tell it: count, colour, fill and shape, each 0-2 in the help's order.
using Features = std::array<int, 4>;
inline const std::array<std::array<const char*, 3>, 4> kWords = {{{"one", "two", "three"},
                                                                  {"orange", "green", "blue"},
                                                                  {"hollow", "striped", "solid"},
                                                                  {"capsule", "diamond", "wave"}}};
inline const std::string kCardPattern =
    "(one|two|three) (orange|green|blue) (hollow|striped|solid) (capsule|diamond|wave)s?";

inline std::optional<Features> parseCard(const std::string& words) {
  std::smatch m;
  if (!std::regex_match(words, m, std::regex(kCardPattern))) return std::nullopt;
  Features f{};
  for (int i = 0; i < 4; ++i)
    for (int v = 0; v < 3; ++v)
      if (m[i + 1] == kWords[i][v]) f[i] = v;
  // The plural goes with two and three only.
  if ((f[0] == 0) != (words.back() != 's')) return std::nullopt;
  return f;
}

inline std::string wordsOf(const Features& f) {
  return std::string(kWords[0][f[0]]) + " " + kWords[1][f[1]] + " " + kWords[2][f[2]] + " " +
         kWords[3][f[3]] + (f[0] > 0 ? "s" : "");
}

inline Features completer(const Features& a, const Features& b) {
  Features c{};
  for (int i = 0; i < 4; ++i) c[i] = a[i] == b[i] ? a[i] : 3 - a[i] - b[i];
  return c;
}
inline bool matches(const Features& a, const Features& b, const Features& c) {
  return completer(a, b) == c;
}

// What the picture of face n shows: n symbols less one, colour, fill and shape; -1 for no
// picture at all.
inline Features pictured(int n) {
  if (n < 0) return {-1, -1, -1, -1};
  const zinko::Attributes a = zinko::cardAttributes(n);
  return {a.an, a.fa, a.ad, a.fm};
}

// The face picture drawn with its centre at p in the last shown frame, if one is.
inline std::optional<int> faceAt(const HeadlessSession& session, Point p) {
  using platform::testing::DrawCall;
  for (const DrawCall& call : session.drawnCalls())
    if (call.kind == DrawCall::Kind::kImage && call.image == zinko::faceImage.get() &&
        static_cast<int>(call.x) == p.x && static_cast<int>(call.y) == p.y)
      return call.frame;
  return std::nullopt;
}

}  // namespace zinko_test

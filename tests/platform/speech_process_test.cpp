// What passes between the game and its speech process: every order and report survives the
// trip, the kind of each line included, and anything else is refused.
#include "platform/speech/speech_process.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/speech/speech_sender.h"

namespace {

using platform::SpeechKind;
using platform::detail::decodeOrder;
using platform::detail::decodeReport;
using platform::detail::encodeOrder;
using platform::detail::encodeReport;
using platform::detail::SpeechOrder;
using platform::detail::SpeechReport;
using What = SpeechOrder::What;

// Sends each order through encodeOrder and decodeOrder and compares only the fields that matter
// for its type, so a field an order does not use may be lost on the way without failing the test.
TEST(SpeechProcessOrders, EachOrderComesBackAsSent) {
  // The rows sit at the edges: 18446744073709551615 is the largest 64-bit number, so a narrower or
  // signed parse would show; "a  b " has a double and a trailing space, which splitting the text
  // into words would lose; a say may have group 0 or no text, and a rate may be negative.
  const SpeechOrder orders[] = {
      {What::kSay, SpeechKind::kFocus, 1, 7, 0, "One player"},
      {What::kSay, SpeechKind::kEvent, 42, 9, 0, "You play 7. Trick: 7 and 3."},
      {What::kSay, SpeechKind::kEvent, 3, 0, 0, ""},
      {What::kSay, SpeechKind::kFocus, 18446744073709551615u, 2, 0, "a  b "},
      {What::kHush, SpeechKind::kEvent, 12, 0, 0, ""},
      {What::kConnect, SpeechKind::kEvent, 0, 0, 0, ""},
      {What::kRate, SpeechKind::kEvent, 0, 0, -40, ""},
      {What::kRate, SpeechKind::kEvent, 0, 0, 100, ""},
  };
  for (const SpeechOrder& order : orders) {
    const std::string packet = encodeOrder(order);
    const auto back = decodeOrder(packet);
    // Stops here on a refused packet, since the checks below dereference the result.
    ASSERT_TRUE(back) << packet;
    EXPECT_EQ(back->what, order.what) << packet;
    EXPECT_EQ(back->text, order.text) << packet;
    if (order.what == What::kSay) {
      EXPECT_EQ(back->kind, order.kind) << packet;
      EXPECT_EQ(back->group, order.group) << packet;
    }
    if (order.what == What::kSay || order.what == What::kHush)
      EXPECT_EQ(back->number, order.number) << packet;
    if (order.what == What::kRate) EXPECT_EQ(back->rate, order.rate) << packet;
  }
}

TEST(SpeechProcessOrders, ALineTooLongIsCutAndNothingElseIsAnOrder) {
  const std::string longLine(platform::detail::kLongestSpokenLine + 500, 'a');
  // The excess of 500 characters is cut off, not a reason to refuse the order: the text comes back
  // at exactly the limit.
  const auto back = decodeOrder(encodeOrder({What::kSay, SpeechKind::kEvent, 1, 1, 0, longLine}));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->text.size(), platform::detail::kLongestSpokenLine);
  // A refused say has an unknown kind, a missing or malformed field, or number 0, though group 0
  // is accepted above. A hush needs exactly one number without a sign.
  for (const char* packet : {"", "S", "S x 1 1 text", "S f 0 1 numbered 0", "S f 1", "S f a 1 t",
                             "H", "H 1 2", "H -1", "R", "R fast", "C 1", "X 1", "S e 1 1x"})
    EXPECT_FALSE(decodeOrder(packet)) << '"' << packet << '"';
}

TEST(SpeechProcessReports, EachReportComesBackAndAProblemIsOneShortLine) {
  for (const SpeechReport& report :
       {SpeechReport{SpeechReport::What::kDone, 17, {}},
        SpeechReport{SpeechReport::What::kConnected, 0, {}},
        SpeechReport{SpeechReport::What::kProblem, 0, "the speech service does not answer"}}) {
    const auto back = decodeReport(encodeReport(report));
    ASSERT_TRUE(back) << encodeReport(report);
    EXPECT_EQ(back->what, report.what);
    // Compared for every report, so those without a number must come back with 0.
    EXPECT_EQ(back->number, report.number);
    EXPECT_EQ(back->problem, report.problem);
  }
  // The library's own error text, with an address of 10000 characters and its newline.
  const std::string error =
      "the speech service does not answer (Failed to connect to unix socket " +
      std::string(10000, 'x') + ": No such file or directory\n)";
  const auto back = decodeReport(encodeReport({SpeechReport::What::kProblem, 0, error}));
  ASSERT_TRUE(back);
  EXPECT_LE(back->problem.size(), platform::detail::kLongestReason);
  EXPECT_EQ(back->problem.find('\n'), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so this shows that shortening
  // keeps the beginning of the reason.
  EXPECT_EQ(back->problem.rfind("the speech service does not answer (Failed to connect", 0), 0u);
  for (const char* packet : {"", "D", "D x", "D 1 2", "O 1", "Q why"})
    EXPECT_FALSE(decodeReport(packet)) << '"' << packet << '"';
}

}  // namespace

// FormatToolOutput: line ends, the break after column 80 in both counter variants, and output of
// any length kept whole.
#include "tools/FormatToolOutput.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

struct FormatCase {
  const char* name;
  std::string output;
  bool resetColumn;
  std::string expectedBody;  // what follows "cmd\r\n"
};

std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name;
}

class FormatToolOutputTable : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatToolOutputTable, GivesTheLogText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatToolOutput("", "cmd", c.output, c.resetColumn), "cmd\r\n" + c.expectedBody);
}

// The log grows as output arrives: any split of the output, down to single bytes, gives the same
// text as the whole (a "\r\n" pair or a line may be split between pieces).
TEST_P(FormatToolOutputTable, GivesTheSameTextPieceByPiece) {
  const FormatCase& c = GetParam();
  for (size_t split = 0; split <= c.output.size(); ++split) {
    ToolOutputFormatter formatter(c.resetColumn);
    std::string text = formatter.Format(std::string_view(c.output).substr(0, split));
    text += formatter.Format(std::string_view(c.output).substr(split));
    EXPECT_EQ(text, c.expectedBody) << "split at " << split;
  }
  ToolOutputFormatter bytes(c.resetColumn);
  std::string text;
  for (char byte : c.output) text += bytes.Format(std::string_view(&byte, 1));
  EXPECT_EQ(text, c.expectedBody) << "byte by byte";
}

// 85 letters then " tail": the break comes after the first blank past column 80.
const std::string kLongLine = std::string(85, 'a') + " tail";
// Ten short lines of 9 letters + CR LF: in the running-counter variant, the CR LF pairs count one
// step each, so the counter passes 80 inside the ninth line and breaks at its next blank.
const std::string kShortLine = "abc defgh\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatToolOutputTable,
    testing::Values(
        FormatCase{"Empty", "", true, ""}, FormatCase{"EmptyRunning", "", false, ""},
        FormatCase{"CrLfBecomesCrLf", "one\r\ntwo\r\n", true, "one\r\ntwo\r\n"},
        FormatCase{"LoneLineFeedKept", "one\ntwo", true, "one\ntwo"},
        FormatCase{"ByteAfterCrDropped", "a\rXb", true, "a\r\nb"},
        FormatCase{"FinalCrEndsText", "a\r", false, "a\r\n"},
        FormatCase{"LongLineBrokenAfterBlank", kLongLine, true, std::string(85, 'a') + " \r\ntail"},
        FormatCase{"LongLineWithoutBlankNotBroken", std::string(200, 'x'), true,
                   std::string(200, 'x')},
        FormatCase{"ShortLinesNotBrokenWhenColumnResets", Repeat(kShortLine, 10), true,
                   Repeat(kShortLine, 10)},
        // 8 lines = 80 steps (9 letters + 1 for the pair each); the 9th line's "abc" makes 83,
        // so the blank after it breaks.
        FormatCase{"ShortLinesBrokenWhenCounterRuns", Repeat(kShortLine, 10), false,
                   Repeat(kShortLine, 8) + "abc \r\ndefgh\r\n" + kShortLine},
        FormatCase{"ZeroByteKept", std::string("a\0b", 3), true, std::string("a\0b", 3)}),
    [](const testing::TestParamInfo<FormatCase>& item) { return std::string(item.param.name); });

TEST(FormatToolOutput, StartsWithLeadingTextAndCommandLine) {
  EXPECT_EQ(FormatToolOutput("Converted a.tga\r\n", "vtex.exe -nopause", "", true),
            "Converted a.tga\r\nvtex.exe -nopause\r\n");
}

TEST(FormatToolOutput, KeepsOutputOfAnyLength) {
  std::string output = Repeat("line of output\r\n", 10000) + "ERROR: the last line";
  std::string text = FormatToolOutput("", "cmd", output, true);
  EXPECT_GT(text.size(), output.size());
  EXPECT_EQ(text.substr(text.size() - 20), "ERROR: the last line");
}

TEST(FormatToolOutput, RunningCounterRestartsAtEachInsertedBreak) {
  // Blanks everywhere: a break after every 81 counted bytes.
  std::string output(300, ' ');
  std::string text = FormatToolOutput("", "", output, false);
  EXPECT_EQ(text, "\r\n" + Repeat(std::string(81, ' ') + "\r\n", 3) + std::string(57, ' '));
}

}  // namespace
}  // namespace kw

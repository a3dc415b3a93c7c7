// FormatToolOutput: line ends made "\r\n", lines kept as the tool wrote them, and output of any
// length kept whole.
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

// Lines of studiomdl that the log once broke after column 80 ("SMD" | "MODEL x", "ERROR:" |
// "msg"): they reach the log as the tool wrote them.
const std::string kStudiomdlLine =
    "Processing LOD for material 'models/props/crate' of reference model SMD MODEL crate.smd\r\n";
const std::string kErrorLine = std::string(78, 'x') + " ERROR: " + std::string(40, 'y') + "\r\n";
const std::string kShortLine = "abc defgh\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatToolOutputTable,
    testing::Values(
        FormatCase{"Empty", "", true, ""}, FormatCase{"EmptyRunning", "", false, ""},
        FormatCase{"CrLfBecomesCrLf", "one\r\ntwo\r\n", true, "one\r\ntwo\r\n"},
        FormatCase{"LoneLineFeedEndsALine", "one\ntwo", true, "one\r\ntwo"},
        FormatCase{"LoneCarriageReturnEndsALineAndKeepsTheNextByte", "a\rXb", true, "a\r\nXb"},
        FormatCase{"EmptyLinesKept", "a\r\n\r\n\nb", false, "a\r\n\r\n\r\nb"},
        FormatCase{"FinalCrEndsText", "a\r", false, "a\r\n"},
        FormatCase{"LongLineKeptWhole", kStudiomdlLine, true, kStudiomdlLine},
        FormatCase{"LongLineKeptWholeRunning", kStudiomdlLine + kErrorLine, false,
                   kStudiomdlLine + kErrorLine},
        FormatCase{"ShortLinesKept", Repeat(kShortLine, 10), false, Repeat(kShortLine, 10)},
        FormatCase{"BlanksOnlyKept", std::string(300, ' '), false, std::string(300, ' ')},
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

}  // namespace
}  // namespace kw

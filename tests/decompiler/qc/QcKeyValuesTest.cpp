// Key values written as tokens the compiler splits at blanks and stores back as the same tree:
// braces touching words, a "}" inside a string, text after the stored block, words the
// compiler cannot hold, for the model's "$keyvalues" and a sequence's "keyvalues" option.
#include <gtest/gtest.h>

#include "decompiler/anim/DecompileFixture.h"
#include "decompiler/phy/KeyValueText.h"
#include "decompiler/qc/DecompiledQc.h"
#include "decompiler/qc/QcKeyValues.h"

namespace kw {
namespace {

using test::Crlf;
using test::DecompileFixture;
using test::MdlAnimation;
using test::MdlSequence;
using test::ModelDescription;

struct KeyValueCase {
  const char* what;
  const char* stored;
  const char* written;  // the "$keyvalues" line; "" for none
  int notes;
};

const KeyValueCase kCases[] = {
    {"braces touching words", "mdlkeyvalue{prop_data{\"base\" \"metal.small\"}}",
     "$keyvalues { prop_data { \"base\" \"metal.small\" } }", 0},
    {"text that splits alike keeps its blanks",
     "mdlkeyvalue\n{\nprop_data {\n\"base\" \"a}b\" \"c{\" \"\"  }\n}\n",
     "$keyvalues  { prop_data { \"base\" \"a}b\" \"c{\" \"\"  } } ", 0},
    {"a brace inside a string touching the next word",
     "mdlkeyvalue { prop_data { \"base\" \"a}\"\"b\" \"c\" } }",
     "$keyvalues { prop_data { \"base\" \"a}\" \"b\" \"c\" } }", 0},
    {"commands after the block stay out",
     "mdlkeyvalue { prop_data { \"base\" \"x\" } } $modelname \"../../x.mdl\"",
     "$keyvalues { prop_data { \"base\" \"x\" } }", 1},
    {"a lone brace as a value", "mdlkeyvalue { prop_data { \"base\" \"}\" \"ok\" \"1\" } }",
     "$keyvalues { prop_data { \"ok\" \"1\" } }", 1},
    {"outermost words with blanks or braces", "mdlkeyvalue { \"two words\" 1 k \"a}\" scale 0.5 }",
     "$keyvalues { scale 0.5 }", 2},
    {"an outermost empty value", "mdlkeyvalue { empty \"\" }", "", 1},
    {"an empty block", "mdlkeyvalue\n{\n}\n", "$keyvalues  { } ", 0},
    {"text whose braces do not match", "mdlkeyvalue { a {", "", 1},
    {"text without the stored name is the inside", "faceposer { \"tags\" \"1\" }",
     "$keyvalues { faceposer { \"tags\" \"1\" } }", 0},
};

ModelDescription OneSequence() {
  ModelDescription d;
  d.animations = {MdlAnimation{.name = "@idle", .frameCount = 2}};
  d.sequences = {MdlSequence{.label = "idle"}};
  return d;
}

std::string LineOf(const std::string& qc, const std::string& start) {
  const size_t at = qc.find("\n" + start);
  if (at == std::string::npos) return "";
  const size_t end = qc.find("\r\n", at + 1);
  return qc.substr(at + 1, end - at - 1);
}

TEST(QcKeyValues, WrittenAsTokensTheCompilerSplits) {
  for (const KeyValueCase& c : kCases) {
    ModelDescription d = OneSequence();
    d.keyValues = c.stored;
    DecompileFixture f(d);
    ASSERT_TRUE(f.ok());
    std::string qc;
    TextWriter writer(&qc);
    WriteDecompiledQc(f.context(), f.qcState(), writer);
    EXPECT_EQ(LineOf(qc, "$keyvalues"), c.written) << c.what;
    EXPECT_EQ(f.Outcome().notes, c.notes) << c.what << "\n" << f.Log();
    EXPECT_EQ(f.Outcome().Failures(), 0) << c.what;
  }
}

// What is written reads back as the tree that was stored, less what the notes name.
TEST(QcKeyValues, TheWrittenBlockParsesToTheStoredTree) {
  const std::string stored =
      "mdlkeyvalue{prop_data{\"base\" \"metal.small\" \"x}y\" \"\"} "
      "particles { \"effect\" { \"name\" \"glow\" } } AddedScale 0.1}";
  const qc::KeyValueBlock block = qc::KeyValueBlockFor(stored);
  ASSERT_TRUE(block.text);
  EXPECT_TRUE(block.notes.empty());
  Result<std::vector<KeyValueNode>> a = ParseKeyValueText(stored);
  Result<std::vector<KeyValueNode>> b = ParseKeyValueText("mdlkeyvalue " + *block.text);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(FormatKeyValueNodes(*a), FormatKeyValueNodes(*b));
}

TEST(QcKeyValues, ASequenceBlockIsWrittenTheSameWay) {
  ModelDescription d = OneSequence();
  d.sequences[0].keyValues = "mdlkeyvalue{faceposer{\"tags\" \"}\"} } $sequence x";
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  std::string qc;
  TextWriter writer(&qc);
  WriteDecompiledQc(f.context(), f.qcState(), writer);
  EXPECT_NE(qc.find(" keyvalues { faceposer { } }\r\n"), std::string::npos) << qc;
  EXPECT_EQ(f.Outcome().notes, 2) << f.Log();
}

}  // namespace
}  // namespace kw

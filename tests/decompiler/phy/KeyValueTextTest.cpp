// The key-value text of a collision file: blocks and pairs in order, nested blocks, the text
// written back reading to the same tree, and what is refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "decompiler/phy/KeyValueText.h"

namespace kw::test {
namespace {

using ::testing::HasSubstr;

TEST(KeyValueText, ReadsBlocksPairsAndNestedBlocksInOrder) {
  Result<std::vector<KeyValueNode>> nodes = ParseKeyValueText(
      "solid {\n\"index\" \"0\"\nname \"a b\"\n}\nbreak {\"model\" \"x\" inner { \"k\" \"v\" } "
      "}\n");
  ASSERT_TRUE(nodes) << nodes.error();
  ASSERT_EQ(nodes->size(), 2u);
  const KeyValueNode& solid = (*nodes)[0];
  EXPECT_TRUE(solid.isBlock);
  ASSERT_EQ(solid.children.size(), 2u);
  EXPECT_EQ(solid.children[1].key, "name");
  EXPECT_EQ(solid.children[1].value, "a b");
  const KeyValueNode& brk = (*nodes)[1];
  ASSERT_EQ(brk.children.size(), 2u);
  EXPECT_TRUE(brk.children[1].isBlock);
  EXPECT_EQ(brk.children[1].children[0].value, "v");
}

bool SameTree(const std::vector<KeyValueNode>& a, const std::vector<KeyValueNode>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].key != b[i].key || a[i].value != b[i].value || a[i].isBlock != b[i].isBlock ||
        !SameTree(a[i].children, b[i].children))
      return false;
  return true;
}

TEST(KeyValueText, WrittenTextReadsBackToTheSameTree) {
  const char* texts[] = {
      "break { \"model\" \"gibs/a b\" \"health\" \"5\" }",
      "collisionText { }",
      "outer { \"k\" \"\" mid { inner { \"x\" \"1\" } } \"after\" \"2\" } second { }",
      "\"bare\" \"pair\" \"custom name\" { }",
  };
  for (const char* text : texts) {
    Result<std::vector<KeyValueNode>> first = ParseKeyValueText(text);
    ASSERT_TRUE(first) << text << ": " << first.error();
    std::string written = FormatKeyValueNodes(*first);
    Result<std::vector<KeyValueNode>> again = ParseKeyValueText(written);
    ASSERT_TRUE(again) << written << ": " << again.error();
    EXPECT_TRUE(SameTree(*first, *again)) << text << "\nwritten as\n" << written;
  }
}

TEST(KeyValueText, RefusesTextThatDoesNotParseNamingTheLine) {
  struct Case {
    std::string text;
    const char* message;
    // Text that breaks the rules of the format is damage; nesting past the reader's limit is
    // refused, however sound the text.
    ErrorKind kind = ErrorKind::Damaged;
  };
  std::string deep;
  for (int i = 0; i <= kMaxKeyValueDepth; ++i) deep += "b {\n";
  const Case cases[] = {
      {"solid {\n\"index\" \"0\"\n", "a block opened at line 1 is not closed"},
      {"a {\n}\n}\n", "a closing brace at line 3 has no block to close"},
      {"solid {\n\"name\" \"pel\nvis\"\n}\n",
       "a quoted string at line 2 is not closed on its line"},
      {"solid {\n\"name\" \"pelvis", "not closed before the end"},
      {"solid {\n\"name\" pel\x01vis\n}\n", "a control character at line 2 stands in a word"},
      {"solid {\n\"name\" }\n", "the key \"name\" at line 2 has no value"},
      {"{ \"a\" \"b\" }", "a block at line 1 has no name"},
      {deep, "nest deeper than 16", ErrorKind::Refused},
  };
  for (const Case& c : cases) {
    Result<std::vector<KeyValueNode>> nodes = ParseKeyValueText(c.text);
    ASSERT_FALSE(nodes) << c.text;
    EXPECT_THAT(nodes.error(), HasSubstr(c.message)) << c.text;
    EXPECT_EQ(nodes.kind(), c.kind) << c.text;
  }
}

}  // namespace
}  // namespace kw::test

// IniDocument: ordering, the line format both ways, lookups that add entries, merging loads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/SettingsStore.h"
#include "modelcompile/IniDocument.h"
#include "support/TempDir.h"

namespace kw::test {
namespace {

// Keys sort by the bytes of the whole joined path, so upper case comes before lower case ("M/..."
// before "a/z") and "Animation10" comes before "Animation2", because '1' is less than '2'. A
// reader of numbered groups therefore cannot rely on document order.
TEST(IniDocumentTest, SavesInByteWiseKeyOrder) {
  IniDocument doc;
  doc.SetString("B", "x", "1");
  doc.SetString("A", "y", "2");
  doc.SetString("a", "z", "3");
  doc.SetString("M", "Animation2", "Name", "two");
  doc.SetString("M", "Animation10", "Name", "ten");
  EXPECT_EQ(doc.SaveText(),
            "\"A/y\" \"2\"\r\n"
            "\"B/x\" \"1\"\r\n"
            "\"M/Animation10/Name\" \"ten\"\r\n"
            "\"M/Animation2/Name\" \"two\"\r\n"
            "\"a/z\" \"3\"\r\n");
}

TEST(IniDocumentTest, KeyPathsOfTwoToFourComponents) {
  IniDocument doc;
  doc.SetString("a", "b", "2");
  doc.SetInt("a", "b", "c", -17);
  doc.SetString("a", "b", "c", "d", "4");
  // The last argument of GetString is the default, as the last one of SetString is the value: this
  // looks up "a/b", and "x" would come back only if that key were absent.
  EXPECT_EQ(doc.GetString("a", "b", "x"), "2");
  EXPECT_EQ(doc.GetString("a", "b", "c", "x"), "-17");
  // GetInt takes no default, so all four strings are path components. "a/b", "a/b/c" and "a/b/c/d"
  // hold separate values, since a key may also be the prefix of longer keys.
  EXPECT_EQ(doc.GetInt("a", "b", "c", "d"), 4);
  EXPECT_TRUE(doc.Has("a/b/c/d"));
}

TEST(IniDocumentTest, ReadsBackWhatItWrote) {
  TempDir temp;
  IniDocument doc;
  doc.SetString("Model Compiler", "Model File", "props/crate.mdl");
  doc.SetString("Model Compiler", "Empty", "");
  doc.SetInt("Model Compiler", "Model Options", "Prop Type", 2);
  ASSERT_TRUE(doc.Save(temp.File("p.sc")));
  EXPECT_EQ(ReadFile(temp.File("p.sc")),
            "\"Model Compiler/Empty\" \"\"\r\n"
            "\"Model Compiler/Model File\" \"props/crate.mdl\"\r\n"
            "\"Model Compiler/Model Options/Prop Type\" \"2\"\r\n");
  IniDocument back;
  ASSERT_TRUE(back.Load(temp.File("p.sc")));
  EXPECT_EQ(back.Entries(), doc.Entries());
  // An empty value counts as present, so it wins over the default.
  EXPECT_EQ(back.GetString("Model Compiler", "Empty", "default"), "");
}

// Each way a load fails has its kind, and a failed load leaves the document as it was: the project
// store words its message by the kind (a refused file says why, a missing one needs no more).
TEST(IniDocumentTest, LoadFailuresHaveTheirKindAndChangeNothing) {
  test::TempDir dir;
  const std::string huge =
      dir.Write("huge.sc", "\"k/big\" \"" + std::string(kMaxStoredValueBytes + 1, 'x') + "\"\r\n");
  // One line more than a project file may have.
  std::string keys;
  for (size_t i = 0; i <= kMaxProjectLines; ++i)
    keys += "\"Model Compiler/Animation" + std::to_string(i) + "/Name\" \"s\"\r\n";
  const std::string manyKeys = dir.Write("many.sc", keys);
  const struct {
    const char* name;
    std::string path;
    ErrorKind kind;
  } cases[] = {
      {"missing file", dir.File("missing.sc"), ErrorKind::NotFound},
      {"a folder", dir.str(), ErrorKind::Unreadable},
      {"a value too long to keep", huge, ErrorKind::Refused},
      {"a file larger than any project", manyKeys, ErrorKind::Refused},
  };
  for (const auto& c : cases) {
    IniDocument doc;
    doc.LoadText("\"k/1\" \"kept\"\r\n");
    Status loaded = doc.Load(c.path);
    ASSERT_FALSE(loaded.ok()) << c.name;
    EXPECT_EQ(loaded.kind(), c.kind) << c.name;
    EXPECT_FALSE(loaded.error().empty()) << c.name;
    EXPECT_THAT(doc.Entries(), ::testing::ElementsAre(::testing::Pair("k/1", "kept"))) << c.name;
  }
}

TEST(IniDocumentTest, ReadingStopsAtTheFirstEmptyLine) {
  IniDocument doc;
  // The blank line ends the read, so "k/3" is dropped although it is well formed.
  doc.LoadText("\"k/1\" \"a\"\r\n\"k/2\" \"b\"\r\n\r\n\"k/3\" \"c\"\r\n");
  EXPECT_THAT(doc.Entries(),
              ::testing::ElementsAre(::testing::Pair("k/1", "a"), ::testing::Pair("k/2", "b")));
}

TEST(IniDocumentTest, LineFeedOnlyFilesReadTheSame) {
  IniDocument doc;
  // The last line has no line end at all and must still be stored.
  doc.LoadText("\"k/1\" \"a\"\n\"k/2\" \"b\"");
  EXPECT_EQ(doc.GetString("k", "1", ""), "a");
  EXPECT_EQ(doc.GetString("k", "2", ""), "b");
}

// A file saved by a Windows editor starts with a byte-order mark; its first key is read whole.
TEST(IniDocumentTest, AByteOrderMarkIsNoPartOfTheFirstKey) {
  const struct {
    const char* text;
    const char* firstKey;
  } cases[] = {
      {"\xEF\xBB\xBF\"Model Compiler/Model File\" \"a.mdl\"\r\n", "Model Compiler/Model File"},
      {"\xEF\xBB\xBF\"k/1\" \"a\"\n\"k/2\" \"b\"", "k/1"},
      // Only a whole mark at the start is taken away; the first byte stands for the quote.
      {"\xEF\xBB\"k/1\" \"a\"\r\n", "\xBB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstKey);
    IniDocument doc;
    doc.LoadText(c.text);
    ASSERT_FALSE(doc.Entries().empty());
    EXPECT_EQ(doc.Entries().begin()->first, c.firstKey);
  }
}

TEST(IniDocumentTest, LaterDuplicateWins) {
  IniDocument doc;
  doc.LoadText("\"k/x\" \"first\"\r\n\"k/x\" \"second\"\r\n");
  EXPECT_EQ(doc.GetString("k", "x", ""), "second");
  EXPECT_EQ(doc.Entries().size(), 1u);
}

TEST(IniDocumentTest, AbsentLookupsAddEmptyEntries) {
  IniDocument doc;
  EXPECT_EQ(doc.GetString("k", "s", "fallback"), "fallback");
  // The added entry holds empty text, not "0", as the saved text below shows.
  EXPECT_EQ(doc.GetInt("k", "i"), 0);
  // Present now, with an empty value: the default is no longer returned.
  EXPECT_EQ(doc.GetString("k", "s", "fallback"), "");
  EXPECT_EQ(doc.SaveText(), "\"k/i\" \"\"\r\n\"k/s\" \"\"\r\n");
}

TEST(IniDocumentTest, GetIntConvertsAsAtoi) {
  // Leading spaces and a sign are accepted and conversion stops at the first character that is not
  // a digit, so "12.5" gives 12. Text without leading digits gives 0.
  const std::pair<const char*, int> cases[] = {{"12", 12}, {"12.5", 12}, {"  -7x", -7},
                                               {"+3", 3},  {"abc", 0},   {"", 0}};
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    IniDocument doc;
    doc.SetString("k", "v", text);
    EXPECT_EQ(doc.GetInt("k", "v"), expected);
  }
}

TEST(IniDocumentTest, AValueWithADoubleQuoteIsCut) {
  IniDocument doc;
  // Quotes are not escaped on saving. The line becomes "k/v" "say "hi" now", and the reader ends
  // the value at the next quote, which leaves "say " with its trailing space.
  doc.SetString("k", "v", "say \"hi\" now");
  IniDocument back;
  back.LoadText(doc.SaveText());
  EXPECT_EQ(back.GetString("k", "v", ""), "say ");
}

TEST(IniDocumentTest, MalformedLinesAreStoredAsTheyFall) {
  IniDocument doc;
  // The first character and the three after the key are skipped, whatever they are.
  doc.LoadText("xkey\"-=value\" tail\r\nab\r\n\"short\"\r\n");
  EXPECT_EQ(doc.Entries().size(), 3u);
  // After the skipped 'x' the key runs to the next quote. The quote, '-' and '=' are then skipped,
  // the value runs to the following quote, and the tail is ignored.
  EXPECT_EQ(doc.Entries().at("key"), "value");
  // In "ab" the 'a' is skipped and, with no closing quote, the key takes the rest of the line,
  // leaving nothing for the value.
  EXPECT_EQ(doc.Entries().at("b"), "");
  EXPECT_EQ(doc.Entries().at("short"), "");
}

TEST(IniDocumentTest, EmptyDocumentAndEmptyFile) {
  TempDir temp;
  IniDocument empty;
  ASSERT_TRUE(empty.Save(temp.File("empty.sc")));
  EXPECT_EQ(ReadFile(temp.File("empty.sc")), "");
  IniDocument doc;
  doc.SetString("k", "v", "kept");
  // An empty file is a successful load that merges nothing, so the entry set before it remains.
  ASSERT_TRUE(doc.Load(temp.File("empty.sc")));
  EXPECT_EQ(doc.Entries().size(), 1u);
}

TEST(IniDocumentTest, LoadMergesAndAnUnreadableFileChangesNothing) {
  TempDir temp;
  temp.Write("one.sc", "\"k/a\" \"1\"\r\n\"k/b\" \"1\"\r\n");
  temp.Write("two.sc", "\"k/b\" \"2\"\r\n\"k/c\" \"2\"\r\n");
  IniDocument doc;
  ASSERT_TRUE(doc.Load(temp.File("one.sc")));
  ASSERT_TRUE(doc.Load(temp.File("two.sc")));
  // "k/b" is in both files and takes the later value, while "k/a" survives because Load does not
  // clear the document first.
  EXPECT_EQ(doc.SaveText(), "\"k/a\" \"1\"\r\n\"k/b\" \"2\"\r\n\"k/c\" \"2\"\r\n");
  EXPECT_FALSE(doc.Load(temp.File("missing.sc")));
  EXPECT_FALSE(doc.Load(temp.str()));  // a folder
  EXPECT_EQ(doc.Entries().size(), 3u);
}

TEST(IniDocumentTest, SaveToAnUnwritablePlaceFails) {
  TempDir temp;
  IniDocument doc;
  doc.SetString("k", "v", "x");
  // Save does not create the missing parent folder.
  EXPECT_FALSE(doc.Save(temp.File("no-folder/p.sc")));
}

// The folder would let a new file be renamed over it; the read-only project stays as it was.
TEST(IniDocumentTest, SaveOverAReadOnlyFileFailsAndKeepsIt) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: file permissions do not stop writes";
  TempDir temp;
  const std::string path = temp.Write("p.sc", "\"k/v\" \"old\"\r\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  IniDocument doc;
  doc.SetString("k", "v", "new");
  EXPECT_FALSE(doc.Save(path));
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadFile(path), "\"k/v\" \"old\"\r\n");
}

}  // namespace
}  // namespace kw::test

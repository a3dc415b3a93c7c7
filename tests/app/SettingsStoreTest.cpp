// The QSettings store: a fresh file gives every default of the table, every key keeps its value
// and type through the file, and a broken file never stops the program.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <filesystem>
#include <set>

#include "app/QtSettingsStore.h"
#include "common/SettingsKeys.h"
#include "support/TempDir.h"
#include "support/qt/SettingsTable.h"

namespace kw {
namespace {

QString IniPath(const test::TempDir& temp) {
  return QString::fromStdString(temp.File("kilnworks.ini"));
}

// What a page reading a key with the table's default gets.
std::string ReadAsText(const SettingsStore& store, const SettingDefinition& d) {
  // Integer rows are read with the integer getter and turned into decimal text, so rows of both
  // types can be compared as strings.
  if (d.type == SettingType::Integer)
    return std::to_string(store.GetProfileInt(d.section, d.key, d.defaultInt));
  return store.GetProfileString(d.section, d.key, d.defaultText);
}

// Pins the defaults as literals. Other tests here take their expected values from the table itself
// and would not notice a changed one, so a default changed on purpose has to be changed here too.
TEST(SettingsTable, HoldsTheFirstStartValues) {
  // The values a first start shows, whichever page reads them.
  struct Expected {
    std::string_view key;
    std::string value;
  };
  const std::vector<Expected> expected = {
      {settings::kShader, "VertexLitGeneric"},
      {settings::kModelPath, "1"},
      {settings::kScale, "1.0"},
      {settings::kMass, "100.0"},
      {settings::kSurfaceProp, "metal"},
      {settings::kPropPhysicsType, "metal.small"},
      {settings::kTabSelect, "0"},
      {settings::kCheckBoxSettings, "1"},
      {settings::kGameDirectory, ""},
      {settings::kStudioMdlOptions, "0"},
      {settings::kMaxImagePixels, "67108864"},
  };
  MemorySettingsStore empty;
  for (const Expected& e : expected) {
    // The search goes by key alone and takes the first row that has it. Both calls of
    // SettingsTable() must refer to one container, since iterators of two different ones cannot be
    // compared.
    auto row = std::find_if(SettingsTable().begin(), SettingsTable().end(),
                            [&](const SettingDefinition& d) { return d.key == e.key; });
    ASSERT_NE(row, SettingsTable().end()) << e.key;
    EXPECT_EQ(ReadAsText(empty, *row), e.value) << e.key;
  }
  auto output =
      std::find_if(SettingsTable().begin(), SettingsTable().end(),
                   [](const SettingDefinition& d) { return d.key == settings::kOutputDirectory; });
  ASSERT_NE(output, SettingsTable().end());
  EXPECT_EQ(output->section, settings::kHollowcast);
  EXPECT_FALSE(output->defaultText.empty());  // the documents folder
}

TEST(SettingsTable, NamesEveryKeyOnce) {
  std::set<std::pair<std::string_view, std::string_view>> seen;
  for (const SettingDefinition& d : SettingsTable())
    EXPECT_TRUE(seen.insert({d.section, d.key}).second) << d.key;
  EXPECT_EQ(SettingsTable().size(), 50u);
}

// A declared setting is read and written in its own section with its own type: the Hollowcast
// keys never land in Kilnworks, integers and texts stay apart, and an unset one gives its default.
TEST(SettingsStore, DeclaredSettingsKeepTheirSectionAndType) {
  MemorySettingsStore store;
  EXPECT_EQ(store.Get(settings::kCheckBoxSettings), 1);
  EXPECT_EQ(store.Get(settings::kShader), "VertexLitGeneric");
  store.Set(settings::kCheckBoxSettings, 6);
  store.Set(settings::kLastMdlFile, "/m/a.mdl");
  store.Set(settings::kShader, "UnlitGeneric");
  EXPECT_EQ(store.GetProfileInt(settings::kHollowcast, "CheckBoxSettings", -1), 6);
  EXPECT_FALSE(store.HasInt(settings::kKilnworks, "CheckBoxSettings"));
  EXPECT_EQ(store.GetProfileString(settings::kHollowcast, "LastMDLFile"), "/m/a.mdl");
  EXPECT_FALSE(store.HasText(settings::kKilnworks, "LastMDLFile"));
  EXPECT_FALSE(store.HasText(settings::kHollowcast, "CheckBoxSettings"));
  EXPECT_EQ(store.Get(settings::kShader), "UnlitGeneric");
  // The table of the application is the list of declared settings, row for row.
  ASSERT_EQ(SettingsTable().size(), std::size(settings::kAll));
  for (size_t i = 0; i < std::size(settings::kAll); ++i) {
    EXPECT_EQ(SettingsTable()[i].key, settings::kAll[i].key);
    EXPECT_EQ(SettingsTable()[i].type, settings::kAll[i].type);
  }
}

TEST(QtSettingsStore, FreshFileGivesEveryDefault) {
  test::TempDir temp;
  QtSettingsStore store(IniPath(temp));
  for (const SettingDefinition& d : SettingsTable()) {
    // Taken straight from the row, so the comparison shows that the store hands back the caller's
    // default unchanged for a key it lacks.
    std::string expected =
        d.type == SettingType::Integer ? std::to_string(d.defaultInt) : d.defaultText;
    EXPECT_EQ(ReadAsText(store, d), expected) << d.key;
  }
}

TEST(QtSettingsStore, EveryKeyKeepsItsValueThroughTheFile) {
  test::TempDir temp;
  {
    // The block ends this store's life before the file is opened again, so the second store has to
    // find the values on disk.
    QtSettingsStore store(IniPath(temp));
    int n = 0;
    for (const SettingDefinition& d : SettingsTable()) {
      // Integers count down from -1000, one step per integer row, and each text holds its own key,
      // so a value stored under the wrong key shows up. The text also has a backslash, quotes, a
      // comma, an equals sign and a semicolon, which an INI file has to escape or quote to keep.
      if (d.type == SettingType::Integer)
        store.WriteProfileInt(d.section, d.key, -1000 - n++);
      else
        store.WriteProfileString(d.section, d.key, "C:\\a b\\\"" + std::string(d.key) + "\", x=1;");
    }
  }
  QtSettingsStore reopened(IniPath(temp));
  // The count matches the written values because both loops pass through the table in the same
  // order and step on integer rows alone.
  int n = 0;
  for (const SettingDefinition& d : SettingsTable()) {
    // The fallbacks 7 and "default" were never written, so a key lost in the file fails here
    // instead of passing by its default.
    if (d.type == SettingType::Integer)
      EXPECT_EQ(reopened.GetProfileInt(d.section, d.key, 7), -1000 - n++) << d.key;
    else
      EXPECT_EQ(reopened.GetProfileString(d.section, d.key, "default"),
                "C:\\a b\\\"" + std::string(d.key) + "\", x=1;")
          << d.key;
  }
}

TEST(QtSettingsStore, SectionsAreApartAndValuesAreNotValidated) {
  test::TempDir temp;
  QtSettingsStore store(IniPath(temp));
  store.WriteProfileString(settings::kKilnworks, "Shared", "kiln");
  store.WriteProfileString(settings::kHollowcast, "Shared", "hollow");
  store.WriteProfileString(settings::kKilnworks, settings::kScale, "not a number");
  // The largest 32-bit int is taken without a range check and has to come back whole.
  store.WriteProfileInt(settings::kKilnworks, settings::kTabSelect, 2147483647);
  EXPECT_EQ(store.GetProfileString(settings::kKilnworks, "Shared"), "kiln");
  EXPECT_EQ(store.GetProfileString(settings::kHollowcast, "Shared"), "hollow");
  EXPECT_EQ(store.GetProfileString(settings::kKilnworks, settings::kScale, "1.0"), "not a number");
  EXPECT_EQ(store.GetProfileInt(settings::kKilnworks, settings::kTabSelect, 0), 2147483647);
  // A text that is no whole number reads as the integer default.
  EXPECT_EQ(store.GetProfileInt(settings::kKilnworks, settings::kScale, 5), 5);
  // An integer reads back as its text.
  EXPECT_EQ(store.GetProfileString(settings::kKilnworks, settings::kTabSelect), "2147483647");
}

TEST(QtSettingsStore, FileUsesTheSectionNamesAsGroups) {
  test::TempDir temp;
  {
    QtSettingsStore store(IniPath(temp));
    store.WriteProfileInt(settings::kKilnworks, settings::kCompileMode, 1);
    store.WriteProfileString(settings::kHollowcast, settings::kLastMdlFile, "/m/a.mdl");
  }
  // The store is gone by now. QSettings may hold writes in memory while it lives, so reading the
  // file earlier could miss them.
  std::string text = test::ReadFile(temp.File("kilnworks.ini"));
  EXPECT_NE(text.find("[Kilnworks]"), std::string::npos);
  EXPECT_NE(text.find("[Hollowcast]"), std::string::npos);
  EXPECT_NE(text.find("LastMDLFile=/m/a.mdl"), std::string::npos);
}

struct BrokenFileCase {
  const char* name;
  std::string bytes;
};

void PrintTo(const BrokenFileCase& c, std::ostream* os) {
  *os << c.name;
}

class BrokenSettingsFile : public testing::TestWithParam<BrokenFileCase> {};

TEST_P(BrokenSettingsFile, RunsOnDefaultsAndLeavesTheFileAlone) {
  test::TempDir temp;
  std::string path = temp.Write("kilnworks.ini", GetParam().bytes);
  // Capturing starts before the file is opened, since the message is expected during the opening,
  // and ends before the checks so that their own output is not caught.
  testing::internal::CaptureStderr();
  std::unique_ptr<SettingsStore> store = OpenSettingsFile(QString::fromStdString(path));
  std::string said = testing::internal::GetCapturedStderr();
  ASSERT_NE(store, nullptr);
  // UnclosedSection holds TabSelect=2, so a 0 here means that nothing was picked out of the broken
  // file.
  EXPECT_EQ(store->GetProfileInt(settings::kKilnworks, settings::kTabSelect, 0), 0);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find(path), std::string::npos);
  // The run's writes do not replace the person's file.
  store->WriteProfileInt(settings::kKilnworks, settings::kTabSelect, 3);
  EXPECT_EQ(store->GetProfileInt(settings::kKilnworks, settings::kTabSelect, 0), 3);
  EXPECT_EQ(test::ReadFile(path), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSettingsFile,
    testing::Values(BrokenFileCase{"UnclosedSection", "[Kilnworks\nTabSelect=2\n"},
                    BrokenFileCase{"Garbage", std::string("\x01\x9c[\xff\0\x13==\n[\0", 11)}),
    [](const testing::TestParamInfo<BrokenFileCase>& item) {
      return std::string(item.param.name);
    });

TEST(BrokenSettingsFile, UnreadablePlaceRunsOnDefaults) {
  test::TempDir temp;
  std::filesystem::create_directories(temp.path() / "kilnworks.ini");  // a folder, not a file
  testing::internal::CaptureStderr();
  std::unique_ptr<SettingsStore> store = OpenSettingsFile(IniPath(temp));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(store->GetProfileString(settings::kKilnworks, settings::kShader, "VertexLitGeneric"),
            "VertexLitGeneric");
  EXPECT_NE(said.find("cannot be read"), std::string::npos) << said;
}

TEST(QtSettingsStore, GoodFileIsUsedWithoutAWord) {
  test::TempDir temp;
  // %20 is how QSettings writes a space in a key, so the second entry has to be found under a key
  // with a plain space.
  std::string path = temp.Write("kilnworks.ini", "[Kilnworks]\nTabSelect=2\nCompile%20Mode=1\n");
  testing::internal::CaptureStderr();
  std::unique_ptr<SettingsStore> store = OpenSettingsFile(QString::fromStdString(path));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(store->GetProfileInt(settings::kKilnworks, settings::kTabSelect, 0), 2);
  EXPECT_EQ(store->GetProfileInt(settings::kKilnworks, settings::kCompileMode, 0), 1);
}

TEST(UserSettingsPath, LivesUnderTheCompanyAndTheApplicationName) {
  // A made-up name shows that the file name follows the argument. The folder in front depends on
  // the user, so the end of the path is compared.
  QString path = UserSettingsPath("renamed-kiln");
  EXPECT_TRUE(path.endsWith("/Brackenset/renamed-kiln.ini")) << path.toStdString();
}

}  // namespace
}  // namespace kw

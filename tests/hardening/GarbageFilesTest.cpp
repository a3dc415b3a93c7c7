// A settings file or a project file full of garbage — random bytes, binary zeros, one line of
// ten megabytes, invalid UTF-8 — loads as the defaults with one clear message, leaves the file
// as it was, and never crashes.
#include <gtest/gtest.h>

#include <QString>
#include <random>

#include "app/QtSettingsStore.h"
#include "common/SettingsKeys.h"
#include "modelcompile/IniDocument.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "modelcompile/ProjectStore.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"
#include "support/qt/SettingsTable.h"

namespace kw::test {
namespace {

struct Garbage {
  const char* name;
  std::string bytes;
};

void PrintTo(const Garbage& g, std::ostream* os) {
  *os << g.name;
}

std::string RandomBytes(size_t n) {
  std::mt19937 random(20261218);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

std::string InvalidUtf8() {
  std::string text;
  // A lone continuation byte, a cut sequence, an overlong form, bytes never used in UTF-8.
  while (text.size() < 64 * 1024)
    text += "\x80\xbf \xc3\x28\xe2\x28\xa1\xc0\xaf\xf0\x28\x8c\xbc\xfe\xff\n";
  return text;
}

const Garbage kGarbage[] = {
    {"RandomBytes", RandomBytes(1 << 20)},
    {"BinaryZeros", std::string(64 * 1024, '\0')},
    {"TenMegabyteLine", std::string(10 << 20, 'k') + "\n"},
    {"InvalidUtf8", InvalidUtf8()},
};

std::string CaseName(const testing::TestParamInfo<Garbage>& info) {
  return info.param.name;
}

class GarbageSettingsFile : public testing::TestWithParam<Garbage> {};

TEST_P(GarbageSettingsFile, LoadsAsDefaultsWithOneMessage) {
  TempDir temp;
  const std::string path = temp.Write("kilnworks.ini", GetParam().bytes);
  testing::internal::CaptureStderr();
  std::unique_ptr<SettingsStore> store = OpenSettingsFile(QString::fromStdString(path));
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_NE(store, nullptr);
  // No key reads from the file: each lookup gives what its caller passes as the default.
  for (const SettingDefinition& setting : SettingsTable()) {
    EXPECT_EQ(store->GetProfileInt(setting.section, setting.key, -424242), -424242) << setting.key;
    EXPECT_EQ(store->GetProfileString(setting.section, setting.key, "\x01unset"), "\x01unset")
        << setting.key;
  }
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said.substr(0, 300);
  EXPECT_NE(said.find(path), std::string::npos) << said.substr(0, 300);
  store->WriteProfileInt(settings::kKilnworks, settings::kTabSelect, 2);
  EXPECT_TRUE(ReadFile(path) == GetParam().bytes) << "the file was changed";
}

INSTANTIATE_TEST_SUITE_P(Garbage, GarbageSettingsFile, testing::ValuesIn(kGarbage), CaseName);

// What loading makes of a project file, to compare with.
struct LoadedProject {
  ModelProject project;
  ModelOptions options;
  ModelItemLists lists;
  IniDocument document;
  RecordingPrompts prompts;
  bool loaded = false;

  explicit LoadedProject(const std::string& path) {
    project.modelFile = "before.mdl";  // what a page holds before the load
    lists.skins.Append("before");
    loaded = LoadProjectFile(path, project, options, lists, document, prompts);
  }
};

class GarbageProjectFile : public testing::TestWithParam<Garbage> {};

TEST_P(GarbageProjectFile, LoadsAsDefaultsWithOneMessage) {
  TempDir temp;
  const LoadedProject empty(temp.Write("empty.sc", ""));
  const std::string path = temp.Write("garbage.sc", GetParam().bytes);
  const LoadedProject garbage(path);
  EXPECT_TRUE(garbage.loaded);
  ModelProject expected = empty.project;
  expected.configFile = path;
  EXPECT_TRUE(garbage.project == expected) << garbage.project.modelFile;
  EXPECT_TRUE(garbage.options == empty.options);
  EXPECT_TRUE(garbage.lists == empty.lists);
  ASSERT_EQ(garbage.prompts.prompts.size(), 1u);
  EXPECT_NE(garbage.prompts.prompts[0].text.find(path), std::string::npos)
      << garbage.prompts.prompts[0].text;
  EXPECT_LT(garbage.prompts.prompts[0].text.size(), 300 + path.size());
  EXPECT_TRUE(ReadFile(path) == GetParam().bytes) << "the file was changed";
}

INSTANTIATE_TEST_SUITE_P(Garbage, GarbageProjectFile, testing::ValuesIn(kGarbage), CaseName);

// A project value longer than a setting may hold would be copied into the person's settings on
// the next compile: such a file is refused with the reason, and the page keeps what it held.
TEST(OverlongProjectValue, IsRefusedWithTheReasonAndChangesNothing) {
  struct Case {
    const char* key;
    size_t bytes;
    bool loads;
  } cases[] = {{"Model Compiler/Model Options/Additional QC", kMaxStoredValueBytes, true},
               {"Model Compiler/Model Options/Additional QC", kMaxStoredValueBytes + 1, false},
               {"Model Compiler/Skin0/Skin Name", 50u << 20, false}};
  for (const Case& c : cases) {
    TempDir temp;
    const std::string path = temp.Write(
        "big.sc", "\"Model Compiler/Model File\" \"big.mdl\"\r\n\"" + std::string(c.key) + "\" \"" +
                      std::string(c.bytes, 'x') + "\"\r\n");
    const LoadedProject load(path);
    EXPECT_EQ(load.loaded, c.loads) << c.bytes;
    EXPECT_EQ(load.project.modelFile, c.loads ? "big.mdl" : "before.mdl") << c.bytes;
    if (c.loads) continue;
    ASSERT_EQ(load.prompts.prompts.size(), 1u) << c.bytes;
    const std::string& text = load.prompts.prompts[0].text;
    EXPECT_EQ(text.rfind("Unable to read project file " + path, 0), 0u) << text;
    EXPECT_NE(text.find(c.key), std::string::npos) << text;
    EXPECT_TRUE(load.lists.skins.Count() == 1 && load.lists.skins.At(0) == "before");
  }
}

}  // namespace
}  // namespace kw::test

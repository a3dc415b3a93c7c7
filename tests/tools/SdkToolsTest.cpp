// Locating the SDK's tools: the path rule, the "not found" message with the caller's title, and
// the detached model viewer.
#include "tools/SdkTools.h"

#include <gtest/gtest.h>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "common/Shell.h"
#include "support/RecordingPrompts.h"
#include "support/RecordingShell.h"
#include "support/TempDir.h"

namespace kw {
namespace {

// Checks how a tool's path is formed from the configured SDK folder, how a tool is looked up, and
// how the model viewer is launched. Settings live in memory, while recorders take the place of
// message boxes and program starts, so no real tool runs. Each test builds its own settings and
// recorders, then compares what was recorded with the exact text, which keeps one test's state out
// of the next.
struct PathCase {
  const char* sdk;
  const char* tool;
  const char* expected;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// PathCase. Failures then show the two inputs instead of raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.sdk << " + " << c.tool;
}

class SdkToolPathTable : public testing::TestWithParam<PathCase> {};

TEST_P(SdkToolPathTable, JoinsWithASlashAndTurnsBackslashes) {
  EXPECT_EQ(SdkToolPath(GetParam().sdk, GetParam().tool), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdkToolPathTable,
    testing::Values(PathCase{"C:\\sdk\\bin", "studiomdl.exe", "C:/sdk/bin/studiomdl.exe"},
                    PathCase{"", "studiomdl.exe", "/studiomdl.exe"},
                    PathCase{"/sdk/bin/", "vtex.exe", "/sdk/bin//vtex.exe"},
                    PathCase{"D:\\Steam\\sdk", "vtf2tga.exe", "D:/Steam/sdk/vtf2tga.exe"}),
    [](const testing::TestParamInfo<PathCase>& item) { return std::to_string(item.index); });

TEST(FindSdkTool, MissingToolShowsTheSlashedPathUnderTheCallersTitle) {
  MemorySettingsStore settings;
  settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, "C:\\no\\such\\sdk");
  test::RecordingPrompts prompts;
  EXPECT_FALSE(FindSdkTool(settings, prompts, kStudiomdlTool, "STUDIOMDL ERROR").has_value());
  // This is an ASSERT so that a missing message ends the test before prompts[0] is read.
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].text,
            "Command C:/no/such/sdk/studiomdl.exe not found.\r\nPlease set correct HL2 SDK path "
            "using configure button");
  EXPECT_EQ(prompts.prompts[0].title, "STUDIOMDL ERROR");
  EXPECT_EQ(prompts.prompts[0].icon, PromptIcon::Error);
}

TEST(FindSdkTool, PresentToolStartsTheCommandWithItsPathAndLauncher) {
  test::TempDir sdk;
  // The content is plain text, so the lookup can depend on the file being present but not on it
  // being a working program.
  sdk.Write("vtex.exe", "tool");
  MemorySettingsStore settings;
  settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, sdk.str());
  settings.WriteProfileString(settings::kKilnworks, settings::kWindowsLauncher, "wine64");
  test::RecordingPrompts prompts;
  auto command = FindSdkTool(settings, prompts, kVtexTool, "VTEX ERROR");
  ASSERT_TRUE(command.has_value());
  EXPECT_EQ(command->program(), sdk.str() + "/vtex.exe");
  // With no arguments added yet, the command line equals the program path. The launcher is kept
  // apart and does not appear in it.
  EXPECT_EQ(command->commandLine(), sdk.str() + "/vtex.exe");
  EXPECT_EQ(command->windowsLauncher(), "wine64");
  EXPECT_TRUE(prompts.prompts.empty());
}

TEST(StartModelViewer, StartsHlmvOnTheModelUnderTheGame) {
  MemorySettingsStore settings;
  settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, "/sdk/bin");
  settings.WriteProfileString(settings::kKilnworks, settings::kGameDirectory, "C:\\games\\mod");
  test::RecordingShell shell;
  test::RecordingPrompts prompts;
  EXPECT_TRUE(StartModelViewer(settings, shell, prompts, "props/crate.mdl", "kilnworks"));
  ASSERT_EQ(shell.started.size(), 1u);
  EXPECT_EQ(shell.started[0].program, "/sdk/bin/hlmv.exe");
  // The game folder is passed with its backslashes as configured, and the model path is that same
  // text with "/models/" and the model's name added, giving mixed separators.
  EXPECT_EQ(shell.started[0].args,
            (std::vector<std::string>{"-game", "C:\\games\\mod",
                                      "C:\\games\\mod/models/props/crate.mdl"}));
  EXPECT_TRUE(prompts.prompts.empty());
}

TEST(StartModelViewer, FailureNamesTheProgramAsTheSettingsGiveIt) {
  MemorySettingsStore settings;
  settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, "C:\\sdk");
  test::RecordingShell shell;
  // Makes the recorder report a failed start, which leads to the error message without needing a
  // broken program.
  shell.startResult = false;
  test::RecordingPrompts prompts;
  EXPECT_FALSE(StartModelViewer(settings, shell, prompts, "a.mdl", "kilnworks"));
  ASSERT_EQ(prompts.prompts.size(), 1u);
  // The folder keeps its backslashes here, unlike in the "not found" message of FindSdkTool, which
  // shows the slashed path.
  EXPECT_EQ(prompts.prompts[0].text, "Error starting C:\\sdk\\hlmv.exe");
  EXPECT_EQ(prompts.prompts[0].title, "kilnworks");
}

}  // namespace
}  // namespace kw

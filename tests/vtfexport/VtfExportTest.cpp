// The VTF export through our fake vtf2tga.exe (which writes a real 4 x 2 TGA): the command line,
// the conversion after it, the verdict, the names it refuses, and the missing tool.
#include "vtfexport/VtfExport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/JobControl.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "materials/ImageFiles.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"
#include "support/fake-tools/FakeToolRecord.h"
#include "tools/FormatToolOutput.h"

namespace kw {
namespace {

// Checks the VTF export from the output name to the finished files. The name helpers are tested
// alone first; the other tests go through RunExport, which prepares a plan and, unless that is
// refused, runs its work with the fake vtf2tga.exe. Environment variables steer the fake tool, and
// the record file tells whether and with which arguments it ran. Results are judged by the
// verdict, the log text, the prompts and the files left in the output folder.
TEST(VtfExportNames, DefaultOutputNameAndSplit) {
  EXPECT_EQ(DefaultOutputName("/t/wall.vtf"), "/t/wall.tga");
  // Only the last extension is exchanged, whatever its case, and in the next line the dot in the
  // folder name is not taken for one.
  EXPECT_EQ(DefaultOutputName("/t/wall.v2.VTF"), "/t/wall.v2.tga");
  EXPECT_EQ(DefaultOutputName("/t.d/wall"), "/t.d/wall.tga");

  struct Case {
    const char* path;
    bool splits;
    const char* base;
    const char* extension;
    const char* tga;
  } cases[] = {
      {"/o/wall.png", true, "/o/wall.", "png", "/o/wall.tga"},
      {"/o/wall.TGA", true, "/o/wall.", "TGA", "/o/wall.TGA"},
      {"C:\\o\\wall.x.jpg", true, "C:\\o\\wall.x.", "jpg", "C:\\o\\wall.x.tga"},
      {"/o/wall.", true, "/o/wall.", "", "/o/wall.tga"},
      {"/o/wall", false, "", "", ""},
      {"/o.d/wall", false, "", "", ""},
  };
  // The base keeps its final dot, so "/o/wall." plus "tga" gives "/o/wall.tga". An extension that
  // already is tga in any case leaves the path as given, so "/o/wall.TGA" stays. A name that ends
  // in a dot still splits, with an empty extension; one without a dot after the last slash does
  // not.
  for (const Case& c : cases) {
    std::optional<OutputName> name = SplitOutputName(c.path);
    ASSERT_EQ(name.has_value(), c.splits) << c.path;
    if (!name) continue;
    EXPECT_EQ(name->base, c.base);
    EXPECT_EQ(name->extension, c.extension);
    EXPECT_EQ(TgaPathFor(*name), c.tga);
  }
}

class VtfExportFixture : public ::testing::Test {
 protected:
  // A skip in here also skips the body of the test, so no test runs without the fake tools.
  void SetUp() override {
    sdk = test::FakeToolsDir();
    if (sdk.empty()) GTEST_SKIP() << "KW_FAKE_TOOLS is not set: the fake vtf2tga.exe is needed";
    record = dir.File("vtf2tga.record");
    setenv("KW_FAKE_RECORD", record.c_str(), 1);
    settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, sdk);
    // The length 8 is needed to get past the zero byte: three letters, the zero and "fake".
    input = dir.Write("in/wall.vtf", std::string("VTF\0fake", 8));
    std::filesystem::create_directories(dir.File("out"));
  }
  // Environment variables belong to the whole process and would steer the fake tool in the next
  // test too. KW_FAKE_FRAMES and KW_FAKE_WRITE_NOTHING are not cleared here; the tests that set
  // them do it themselves.
  void TearDown() override {
    unsetenv("KW_FAKE_RECORD");
    unsetenv("KW_FAKE_SCRIPT");
    unsetenv("KW_FAKE_OUTPUT_FILE");
  }

  std::vector<test::FakeToolRun> Runs() const { return test::ReadFakeToolRecord(record); }

  // What the export gave: its verdict and its log text; nothing ran when it was refused.
  struct Export {
    bool started = false;
    JobVerdict verdict;
    std::string text;
  };
  // A refusal while preparing returns early with started still false and no text, so tests can
  // tell it from an export that ran and failed.
  Export RunExport(const std::string& output) {
    Export done;
    std::optional<VtfExportPlan> plan = PrepareVtfExport(input, output, settings, prompts);
    if (!plan) return done;
    done.started = true;
    InlineJobControl control(prompts);
    done.verdict = VtfExportWork(*plan)(control);
    done.text = control.output();
    return done;
  }

  test::TempDir dir;
  std::string sdk, record, input;
  MemorySettingsStore settings;
  test::RecordingPrompts prompts;
};

TEST_F(VtfExportFixture, PngIsMadeFromTheTgaAndBothFilesStay) {
  std::string output = dir.File("out/wall.png");
  std::string said = dir.Write("said.txt", "vtf2tga says\r\n");
  setenv("KW_FAKE_OUTPUT_FILE", said.c_str(), 1);

  Export result = RunExport(output);

  std::string tga = dir.File("out/wall.tga");
  std::string commandLine = sdk + "/vtf2tga.exe -nopause -i \"" + input + "\" -o \"" + tga + "\"";
  ASSERT_EQ(Runs().size(), 1u);
  EXPECT_EQ(Runs()[0].args, (std::vector<std::string>{"-nopause", "-i", input, "-o", tga}));
  std::string toolText = FormatToolOutput({}, commandLine, "vtf2tga says\r\n", false);
  // The log holds the tool's text and the conversion line only; the "Exported" line is the verdict
  // and is compared separately.
  EXPECT_EQ(result.text, toolText + "Converting wall.tga from TGA to PNG\r\n");
  EXPECT_EQ(result.verdict.Line(), "Exported " + output);
  EXPECT_TRUE(std::filesystem::exists(tga));
  test::LoadedImage png(output);
  // FreeImage looks at the content of the file here, so a TGA merely named .png would not pass.
  EXPECT_EQ(FreeImage_GetFileType(output.c_str(), 0), FIF_PNG);
  EXPECT_EQ(png.Facts().width, 4u);
  EXPECT_TRUE(prompts.prompts.empty());
}

TEST_F(VtfExportFixture, TgaOutputAsksForNoConversionWhateverTheCaseOfItsExtension) {
  // vtf2tga writes a lower-case ".tga" whatever it was asked for.
  for (const char* name : {"out/wall.tga", "out/wall.TGA"}) {
    Export result = RunExport(dir.File(name));
    // Both rounds expect the lower-case name, since the verdict has to name the file that is
    // really on disk.
    EXPECT_EQ(result.verdict.Line(), "Exported " + dir.File("out/wall.tga")) << name;
    EXPECT_EQ(result.text.find("Converting"), std::string::npos);
  }
  EXPECT_TRUE(prompts.prompts.empty());
}

// With three frames the tool's files are numbered 000 to 002. Each is converted under its own
// number and its TGA stays, and the verdict gives the count with the first and last name.
TEST_F(VtfExportFixture, EveryFrameOfAnAnimatedTextureIsExported) {
  setenv("KW_FAKE_FRAMES", "3", 1);
  Export png = RunExport(dir.File("out/wall.png"));
  Export tga = RunExport(dir.File("out/again.tga"));
  unsetenv("KW_FAKE_FRAMES");
  EXPECT_EQ(png.verdict.Line(), "Exported 3 frames: " + dir.File("out/wall000.png") + " to " +
                                    dir.File("out/wall002.png"));
  for (const char* frame : {"000", "001", "002"}) {
    test::LoadedImage image(dir.File(std::string("out/wall") + frame + ".png"));
    EXPECT_EQ(image.Facts().width, 4u) << frame;
    EXPECT_TRUE(std::filesystem::exists(dir.File(std::string("out/wall") + frame + ".tga")));
  }
  EXPECT_EQ(tga.verdict.Line(), "Exported 3 frames: " + dir.File("out/again000.tga") + " to " +
                                    dir.File("out/again002.tga"));
}

// An export is not a success just because the tool ended: the TGA has to be there, and without it
// no PNG is made.
TEST_F(VtfExportFixture, NoTgaWrittenIsAFailure) {
  setenv("KW_FAKE_WRITE_NOTHING", "1", 1);
  Export result = RunExport(dir.File("out/wall.png"));
  unsetenv("KW_FAKE_WRITE_NOTHING");
  EXPECT_EQ(result.verdict.Line(), "FAILED: vtf2tga wrote no " + dir.File("out/wall.tga"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("out/wall.png")));
}

// A nonzero exit code fails the export, and the verdict passes the code on.
TEST_F(VtfExportFixture, AToolThatFailsFailsTheExport) {
  setenv("KW_FAKE_SCRIPT", "out:Error: bad file\\n;exit:1", 1);
  Export result = RunExport(dir.File("out/wall.tga"));
  EXPECT_EQ(result.verdict.Line(), "FAILED: vtf2tga exited with 1");
}

// The name has an extension, so the plan is accepted and the tool runs. Only the conversion fails,
// which leaves the TGA in place and gives both a prompt and a failed verdict.
TEST_F(VtfExportFixture, VmtOutputKeepsTheTgaAndShowsTheTgaErrorBox) {
  std::string output = dir.File("out/wall.vmt");
  Export result = RunExport(output);
  EXPECT_EQ(result.verdict.Line(), "FAILED: the TGA could not be converted into " + output);
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].text, "Unable to create TGA file " + output + "\n");
  EXPECT_EQ(prompts.prompts[0].title, "TGA Error");
  EXPECT_TRUE(std::filesystem::exists(dir.File("out/wall.tga")));
}

TEST_F(VtfExportFixture, OutputWithoutExtensionIsRefusedBeforeAnythingRuns) {
  // The dot belongs to the folder "out.d", so the file name itself has no extension and the plan
  // is refused.
  Export result = RunExport(dir.File("out.d/wall"));
  EXPECT_FALSE(result.started);
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_NE(prompts.prompts[0].text.find("has no extension"), std::string::npos);
  EXPECT_EQ(prompts.prompts[0].title, "VTF2TGA ERROR");
  EXPECT_TRUE(Runs().empty());
}

TEST_F(VtfExportFixture, MissingToolIsTold) {
  // Nothing was created at this path, so preparing the plan fails before any tool is started.
  settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, dir.File("nosdk"));
  Export result = RunExport(dir.File("out/wall.png"));
  EXPECT_FALSE(result.started);
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].text, "Command " + dir.File("nosdk") +
                                         "/vtf2tga.exe not found.\r\nPlease set correct HL2 SDK "
                                         "path using configure button");
  EXPECT_EQ(prompts.prompts[0].title, "VTF2TGA ERROR");
  EXPECT_TRUE(Runs().empty());
}

// Far more than the 2000 bytes the first version showed: the view keeps all of it.
TEST_F(VtfExportFixture, LongToolOutputIsShownWhole) {
  setenv("KW_FAKE_SCRIPT", "repeat:300:line of output\\r\\n;out:LAST-LINE\\r\\n", 1);
  Export result = RunExport(dir.File("out/wall.tga"));
  // The script prints 300 lines of 16 bytes, 4800 in all, so the text passes 4096 even without the
  // command line. The last line must be there as well.
  EXPECT_GT(result.text.size(), 4096u);
  EXPECT_NE(result.text.find("LAST-LINE\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kw

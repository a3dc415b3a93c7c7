// Opt-in: a real compile. KILNWORKS_SDK names a folder with the SDK's studiomdl.exe (started
// through wine here), KILNWORKS_GAME a game folder with a gameinfo.txt. The test writes a cube
// with one bone and a project for it, runs `kilnworks compile`, and looks for the compiled files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "CliRunner.h"
#include "ModelCompileFixture.h"
#include "common/Format.h"
#include "common/Paths.h"
#include "modelcompile/StudiomdlFlags.h"

namespace kw::test {
namespace {

std::string ToLowerAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A unit cube around the origin, every vertex on bone 0, two triangles per face.
std::string CubeSmd() {
  std::string smd =
      "version 1\nnodes\n0 \"root\" -1\nend\nskeleton\ntime 0\n0 0 0 0 0 0 0\nend\ntriangles\n";
  struct Face {
    int axis;
    int sign;
  };
  const Face faces[] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}, {2, -1}};
  const int corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
  for (const Face& face : faces) {
    for (const auto& triangle : triangles) {
      smd += "cube_skin\n";
      for (int corner : triangle) {
        int v[3];
        int u = (face.axis + 1) % 3, w = (face.axis + 2) % 3;
        v[face.axis] = face.sign * 8;
        v[u] = corners[corner][0] * 8 * face.sign;
        v[w] = corners[corner][1] * 8;
        int n[3] = {0, 0, 0};
        n[face.axis] = face.sign;
        smd += StrPrintf("0 %d %d %d %d %d %d %d %d\n", v[0], v[1], v[2], n[0], n[1], n[2],
                         corners[corner][0] > 0 ? 1 : 0, corners[corner][1] > 0 ? 1 : 0);
      }
    }
  }
  return smd + "end\n";
}

// A project for the cube with one idle sequence; its model name is unique to the scratch folder.
std::string WriteCubeProject(TempDir& temp, std::string& name) {
  std::string reference = temp.Write("cube.smd", CubeSmd());
  std::string idle = temp.Write("idle.smd",
                                "version 1\nnodes\n0 \"root\" -1\nend\nskeleton\ntime 0\n"
                                "0 0 0 0 0 0 0\nend\n");
  name = "kilnworks_test/cube_" + std::filesystem::path(temp.str()).filename().string();
  std::string project = temp.Write("cube.sc",
                                   "\"Model Compiler/Animation0/Name\" \"idle\"\r\n"
                                   "\"Model Compiler/Animation0/SMD Name\" \"" +
                                       idle +
                                       "\"\r\n"
                                       "\"Model Compiler/Model File\" \"" +
                                       name +
                                       ".mdl\"\r\n"
                                       "\"Model Compiler/Model Options/Prop Type\" \"1\"\r\n"
                                       "\"Model Compiler/Phy SMD Check\" \"1\"\r\n"
                                       "\"Model Compiler/Reference SMD\" \"" +
                                       reference + "\"\r\n");
  return project;
}

// The real tools are opt-in: KILNWORKS_SDK and KILNWORKS_GAME name them.
// The last line of a run's output: the verdict of a job that succeeded.
std::string LastLineOf(const std::string& text) {
  const size_t end = text.size() > 0 && text.back() == '\n' ? text.size() - 1 : text.size();
  const size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1));
}

class RealStudiomdlTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* sdkVariable = std::getenv("KILNWORKS_SDK");
    const char* gameVariable = std::getenv("KILNWORKS_GAME");
    if (!sdkVariable || !gameVariable || !*sdkVariable || !*gameVariable)
      GTEST_SKIP() << "set KILNWORKS_SDK (folder of studiomdl.exe) and KILNWORKS_GAME (folder "
                      "with gameinfo.txt) to compile with the real tool";
    sdk = sdkVariable;
    game = gameVariable;
  }
  std::string sdk, game;
};

TEST_F(RealStudiomdlTest, CompilesACubeIntoTheGamesModelsFolder) {
  ASSERT_TRUE(std::filesystem::exists(sdk + "/studiomdl.exe"))
      << "KILNWORKS_SDK has no studiomdl.exe: " << sdk;
  ASSERT_TRUE(std::filesystem::exists(game + "/gameinfo.txt"))
      << "KILNWORKS_GAME has no gameinfo.txt: " << game;

  TempDir temp;
  std::string name;
  std::string project = WriteCubeProject(temp, name);
  CliResult r = RunKilnworks(
      KilnworksProgram(), temp,
      {"compile", project, "--sdk", sdk, "--game", game, "--materials", "kilnworks_test"});
  ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
  // Under wine studiomdl may write the .mdl and .vvd lower-cased (it lower-cases its QC folder,
  // which shares the scratch folder's mixed-case name with the model), the .vtx as named: the
  // verdict finds them without regard to case and counts them.
  const std::string verdict = "Compiled models/";
  const std::string last = LastLineOf(r.out);
  ASSERT_EQ(last.rfind(verdict, 0), 0u) << r.out;
  std::string compiled = last.substr(verdict.size(), last.find(" (") - verdict.size());
  EXPECT_TRUE(EqualsIgnoringCase(compiled, name + ".mdl")) << compiled;
  std::set<std::string> extensions;
  std::string stem = ToLowerAscii(std::filesystem::path(name).filename().string()) + ".";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(game + "/models/" + name).parent_path(), ec)) {
    std::string file = ToLowerAscii(entry.path().filename().string());
    if (file.rfind(stem, 0) == 0) extensions.insert(file.substr(stem.size()));
  }
  for (const char* extension : {"mdl", "vvd", "dx90.vtx"})
    EXPECT_TRUE(extensions.count(extension)) << extension << "\n" << r.out;
}

// Each option switch of the options dialog, ticked alone, still compiles: studiomdl takes its
// last argument for the QC file, so the switches must come before it.
TEST_F(RealStudiomdlTest, EveryOptionSwitchCompiles) {
  for (const StudiomdlSwitch& option : kStudiomdlSwitches) {
    SCOPED_TRACE(std::string(option.caption));
    TempDir temp;
    std::string name;
    std::string project = WriteCubeProject(temp, name);
    // The project file carries the ticked options.
    std::ofstream(project, std::ios::app)
        << "\"Model Compiler/Model Options/StudioMDLOptions\" \"" << option.bit << "\"\r\n";
    CliResult r = RunKilnworks(
        KilnworksProgram(), temp,
        {"compile", project, "--sdk", sdk, "--game", game, "--materials", "kilnworks_test"});
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_EQ(LastLineOf(r.out).rfind("Compiled models/", 0), 0u) << r.out;
    if (!option.argument.empty()) {
      EXPECT_NE(r.out.find(std::string(option.argument) + " \""), std::string::npos) << r.out;
    }
  }
}

// A decompiled model's own name may hold ".dmx": its mesh "pipe_model.dmx.smd", named by its whole
// path, compiles (studiomdl took the QC "pipe_model.dmx.qc" for a DMX model). The project is a
// prop_dynamic without a collision model, which studiomdl takes too.
TEST_F(RealStudiomdlTest, AReferenceWithASecondExtensionCompilesWithoutACollisionModel) {
  TempDir temp;
  const std::string reference = temp.Write("pipe_model.dmx.smd", CubeSmd());
  const std::string name =
      "kilnworks_test/pipe_" + std::filesystem::path(temp.str()).filename().string();
  const std::string project = temp.Write("pipe.sc",
                                         "\"Model Compiler/Anim SMD Check\" \"1\"\r\n"
                                         "\"Model Compiler/Model File\" \"" +
                                             name +
                                             ".mdl\"\r\n"
                                             "\"Model Compiler/Model Options/Prop Type\" \"1\"\r\n"
                                             "\"Model Compiler/Reference SMD\" \"" +
                                             reference + "\"\r\n");
  CliResult r = RunKilnworks(
      KilnworksProgram(), temp,
      {"compile", project, "--sdk", sdk, "--game", game, "--materials", "kilnworks_test"});
  ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
  EXPECT_EQ(LastLineOf(r.out).rfind("Compiled models/", 0), 0u) << r.out;
  EXPECT_EQ(r.out.find("Error opening"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("$collisionmodel"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(temp.File("pipe_model_dmx.qc")));

  // The log shows studiomdl's lines as studiomdl wrote them: as many as a run of its own prints
  // (standard output only, as wine's own messages go to standard error), after the command line.
  const std::string raw = temp.File("raw.txt");
  const std::string run = "wine " + ShellQuoted(sdk + "/studiomdl.exe") + " -game " +
                          ShellQuoted(game) + " " + ShellQuoted(temp.File("pipe_model_dmx.qc")) +
                          " >" + ShellQuoted(raw) + " 2>/dev/null";
  ASSERT_EQ(std::system(run.c_str()), 0);
  const auto lines = [](const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
  };
  // Our output adds the command line before the tool's and the verdict after it.
  EXPECT_EQ(lines(r.out), lines(ReadFile(raw)) + 2) << r.out;
}

// A QC studiomdl refuses: exit status 1 and the tool's first ERROR line in the verdict.
TEST_F(RealStudiomdlTest, ARefusedQcFailsWithTheToolsFirstError) {
  TempDir temp;
  temp.Write("cube.smd", CubeSmd());
  std::string qc = temp.Write("bad.qc",
                              "$modelname \"kilnworks_test/refused.mdl\"\n$body b \"cube.smd\"\n"
                              "$sequence idle \"cube.smd\"\n$nosuchcommand 1\n");
  CliResult r =
      RunKilnworks(KilnworksProgram(), temp, {"compile-qc", qc, "--sdk", sdk, "--game", game});
  EXPECT_EQ(r.exitCode, 1) << r.err << r.out;
  EXPECT_NE(r.err.find("FAILED: studiomdl exited with "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(": ERROR: "), std::string::npos) << r.err;
}

}  // namespace
}  // namespace kw::test

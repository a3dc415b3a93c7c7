// Every sub-command that runs an SDK tool exits 0 on a good job and 1 on a failed one, and ends
// with the verdict line (on stdout after a success, on stderr after a failure): with our fake
// tools always, and with the real tools under wine when KILNWORKS_SDK and KILNWORKS_GAME are set.
// Where a real tool fails on an input, the fake is told to fail the same way (its exit status, its
// ERROR line, the files it does not write).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "support/ProcessWatch.h"
#include "support/RunKilnworks.h"
#include "support/TempDir.h"
#include "support/fake-tools/FakeToolRecord.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

enum class Tools { Fake, Real };

// A one-bone cube: enough for studiomdl to compile a model.
std::string CubeSmd() {
  std::string smd =
      "version 1\nnodes\n0 \"root\" -1\nend\nskeleton\ntime 0\n0 0 0 0 0 0 0\nend\ntriangles\n";
  const char* faces[] = {"0 -8 -8 8 0 0 1 0 0", "0 8 -8 8 0 0 1 1 0", "0 8 8 8 0 0 1 1 1",
                         "0 -8 -8 8 0 0 1 0 0", "0 8 8 8 0 0 1 1 1",  "0 -8 8 8 0 0 1 0 1"};
  for (int triangle = 0; triangle < 2; ++triangle) {
    smd += "cube_skin\n";
    for (int corner = 0; corner < 3; ++corner)
      smd += std::string(faces[triangle * 3 + corner]) + "\n";
  }
  return smd + "end\n";
}

struct VerdictCase {
  const char* name;
  std::vector<std::string> args;  // "{qc}", "{sdk}", ... stand for the fixture's paths
  std::map<std::string, std::string> fakeFailsLikeTheRealTool;
  int exitCode;
  const char* verdict;  // how the verdict line begins (stdout's last on success, else stderr's)
};

class CommandVerdictsTest : public testing::TestWithParam<Tools> {
 protected:
  void SetUp() override {
    if (test::KilnworksPath().empty()) GTEST_SKIP() << "KW_KILNWORKS is not set: run through ctest";
    if (GetParam() == Tools::Real) {
      const char* sdk = std::getenv("KILNWORKS_SDK");
      const char* game = std::getenv("KILNWORKS_GAME");
      if (!sdk || !*sdk || !game || !*game)
        GTEST_SKIP() << "KILNWORKS_SDK and KILNWORKS_GAME are not set: the real SDK tools are "
                        "needed (see the README)";
      sdk_ = sdk;
      game_ = game;
    } else {
      sdk_ = test::FakeToolsDir();
      if (sdk_.empty()) GTEST_SKIP() << "KW_FAKE_TOOLS is not set: run through ctest";
      game_ = temp_.File("game");
    }
    fs::create_directories(game_);
    // The material compile's own game folder: vtex finds its game from the materialsrc path.
    textureGame_ = temp_.File("texture game");
    fs::create_directories(textureGame_ + "/materialsrc/models/kwverdict");
    fs::copy_file(SharedGameInfo(), textureGame_ + "/gameinfo.txt");
    noGame_ = temp_.File("no game");
    fs::create_directories(noGame_ + "/materialsrc/models/kwverdict");
  }

  std::string SharedGameInfo() const {
    if (GetParam() == Tools::Real) return game_ + "/gameinfo.txt";
    std::string info = temp_.Write("gameinfo.txt", "\"GameInfo\"\n{\n}\n");
    return info;
  }

  std::string Expand(const std::string& arg) {
    static const std::string names[] = {"{sdk}",   "{game}",        "{good qc}",      "{bad qc}",
                                        "{image}", "{bogus tga}",   "{texture game}", "{no game}",
                                        "{vtf}",   "{missing vtf}", "{out}"};
    std::string text = arg;
    for (const std::string& name : names) {
      size_t at = text.find(name);
      if (at != std::string::npos) text.replace(at, name.size(), Path(name));
    }
    return text;
  }

  std::string Path(const std::string& name) {
    if (name == "{sdk}") return sdk_;
    if (name == "{game}") return game_;
    if (name == "{texture game}") return textureGame_;
    if (name == "{no game}") return noGame_;
    if (name == "{out}") return temp_.File("export");
    if (name == "{good qc}" || name == "{bad qc}") {
      temp_.Write("cube.smd", CubeSmd());
      // A model name of its own for each run, below the shared game's models folder.
      std::string model = "kwverdict/cube_" + fs::path(temp_.str()).filename().string();
      std::string qc = "$modelname \"" + model + ".mdl\"\n$cdmaterials \"models/kwverdict\"\n" +
                       "$body body \"cube.smd\"\n$sequence idle \"cube.smd\"\n";
      if (name == "{bad qc}") qc += "$nosuchcommand 1\n";
      return temp_.Write(name == "{good qc}" ? "good.qc" : "bad.qc", qc);
    }
    if (name == "{image}") return WriteTga(temp_.File("art/wall.tga"), 64, 32);
    if (name == "{bogus tga}") {
      // Named like its own TGA in the materialsrc folder, it goes to vtex as it is: vtex calls
      // a 16-bit TGA bogus and writes nothing.
      std::string path = textureGame_ + "/materialsrc/models/kwverdict/bogus.tga";
      std::string bytes(18, '\0');
      bytes[2] = 2;
      bytes[12] = bytes[14] = 16;
      bytes[16] = 16;
      bytes[17] = 0x20;
      std::ofstream(path, std::ios::binary) << bytes << std::string(16 * 16 * 2, '\x10');
      return path;
    }
    if (name == "{vtf}") return CompiledTexture();
    if (name == "{missing vtf}") return temp_.File("nowhere/none.vtf");
    return name;
  }

  static std::string WriteTga(const std::string& path, int width, int height) {
    fs::create_directories(fs::path(path).parent_path());
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(width);
    bytes[14] = static_cast<char>(height);
    bytes[16] = 24;
    bytes[17] = 0x20;
    for (int i = 0; i < width * height; ++i) bytes += std::string("\x20\x80\xe0", 3);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // A texture compiled by this run's vtex, for the export cases.
  std::string CompiledTexture() {
    std::string vtf = textureGame_ + "/materials/models/kwverdict/wall.vtf";
    if (!fs::exists(vtf))
      Run({"vtex", "{image}", "--materials", "kwverdict", "--sdk", "{sdk}", "--game",
           "{texture game}"},
          {});
    return vtf;
  }

  test::CommandRun Run(const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& fakeEnvironment) {
    std::vector<std::string> expanded;
    for (const std::string& arg : args) expanded.push_back(Expand(arg));
    std::map<std::string, std::string> environment;
    environment["KW_FAKE_RECORD"] = temp_.File("record.txt");
    if (GetParam() == Tools::Fake)
      environment.insert(fakeEnvironment.begin(), fakeEnvironment.end());
    return test::RunKilnworks(expanded, temp_.File("config"), environment);
  }

  static std::string LastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
    size_t at = trimmed.rfind('\n');
    return at == std::string::npos ? trimmed : trimmed.substr(at + 1);
  }

  test::TempDir temp_;
  std::string sdk_, game_, textureGame_, noGame_;
};

const std::map<std::string, std::string> kFailsLikeABadQc = {
    {"KW_FAKE_SCRIPT",
     "out:ERROR: bad.qc(5): - unknown command \"$nosuchcommand\"\\r\\n;"
     "out:ERROR: Aborted Processing on 'x.mdl'\\r\\n;exit:1"},
    {"KW_FAKE_WRITE_NOTHING", "1"}};
const std::map<std::string, std::string> kWritesNothing = {{"KW_FAKE_WRITE_NOTHING", "1"}};

TEST_P(CommandVerdictsTest, ExitStatusAndVerdictFollowTheEvidence) {
  const VerdictCase cases[] = {
      {"studiomdl, a good QC",
       {"compile-qc", "{good qc}", "--sdk", "{sdk}", "--game", "{game}"},
       {},
       0,
       "Compiled models/kwverdict/cube_"},
      {"studiomdl, a bad QC",
       {"compile-qc", "{bad qc}", "--sdk", "{sdk}", "--game", "{game}"},
       kFailsLikeABadQc,
       1,
       "FAILED: studiomdl exited with "},
      {"vtex, a good image",
       {"vtex", "{image}", "--materials", "kwverdict", "--sdk", "{sdk}", "--game",
        "{texture game}"},
       {},
       0,
       "Compiled 1 material"},
      {"vtex, a bogus TGA",
       {"vtex", "{bogus tga}", "--materials", "kwverdict", "--sdk", "{sdk}", "--game",
        "{texture game}"},
       kWritesNothing,
       1,
       "FAILED: 1 of 1 materials failed"},
      {"vtex, no gameinfo.txt",
       {"vtex", "{image}", "--materials", "kwverdict", "--sdk", "{sdk}", "--game", "{no game}"},
       kWritesNothing,
       1,
       "FAILED: 1 of 1 materials failed"},
      {"vtf2tga, a good texture",
       {"vtf-export", "{vtf}", "{out}/wall.png", "--sdk", "{sdk}", "--vtf2tga"},
       {},
       0,
       "Exported "},
      {"vtf2tga, an upper-case .TGA",
       {"vtf-export", "{vtf}", "{out}/wall.TGA", "--sdk", "{sdk}", "--vtf2tga"},
       {},
       0,
       "Exported "},
      {"vtf2tga, a missing texture",
       {"vtf-export", "{missing vtf}", "{out}/none.png", "--sdk", "{sdk}", "--vtf2tga"},
       {{"KW_FAKE_SCRIPT", "exit:1"}},
       1,
       "FAILED: vtf2tga exited with 1"},
  };
  fs::create_directories(temp_.File("export"));
  for (const VerdictCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::CommandRun run = Run(c.args, c.fakeFailsLikeTheRealTool);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    // A success is a result, on stdout after the log; a failure is an error, on stderr.
    const std::string& verdictStream = c.exitCode == 0 ? run.out : run.err;
    EXPECT_EQ(LastLine(verdictStream).rfind(c.verdict, 0), 0u) << run.out << run.err;
    if (c.exitCode == 0) {
      EXPECT_EQ(run.err, "");
    }
  }
}

// A tool that hangs is ended at the time limit of the settings, with everything it started.
TEST_P(CommandVerdictsTest, AHungToolEndsAtItsTimeLimit) {
  if (GetParam() == Tools::Real) GTEST_SKIP() << "a hung tool is one of our fakes only";
  fs::create_directories(temp_.File("config/Brackenset"));
  std::ofstream(temp_.File("config/Brackenset/kilnworks.ini")) << "[Kilnworks]\nToolTimeLimit=1\n";
  std::string pids = temp_.File("pids.txt");
  test::CommandRun run =
      Run({"compile-qc", "{good qc}", "--sdk", "{sdk}", "--game", "{game}"},
          {{"KW_FAKE_SCRIPT", "spawn:120000;sleep:120000"}, {"KW_FAKE_PIDS", pids}});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(LastLine(run.err),
            "FAILED: studiomdl ran longer than its time limit of 1 s and was stopped");
  std::vector<int64_t> started = test::FakeToolPids(pids);
  EXPECT_EQ(started.size(), 2u);
  for (int64_t pid : started) EXPECT_FALSE(test::ProcessAlive(pid)) << pid;
}

INSTANTIATE_TEST_SUITE_P(Tools, CommandVerdictsTest, testing::Values(Tools::Fake, Tools::Real),
                         [](const testing::TestParamInfo<Tools>& item) {
                           return item.param == Tools::Fake ? "FakeTools" : "RealTools";
                         });

}  // namespace
}  // namespace kw

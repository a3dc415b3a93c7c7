// The words and paths of the decompiled QC against the names a model may hold: a name the QC
// writes bare is one word of safe characters or it is quoted, a name that is a path makes no
// folder, "$cd" names the output folder whole and absolute, "$modelname" stays inside models/.
// Each case is a reproducer made with the test model writer; the opt-in real-tool test compiles
// every case with studiomdl and reads the names back from the rebuilt model.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "decompiler/job/DecompileJob.h"
#include "decompiler/job/DecompileRun.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/output/JobLog.h"
#include "decompiler/qc/QcToken.h"
#include "modelcompile/CliRunner.h"
#include "support/QcOutputCheck.h"
#include "support/RecordingPrompts.h"
#include "support/RunProgram.h"
#include "support/TextLines.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

TEST(QcWord, IsBareOnlyWhenTheCompilerReadsItBackWhole) {
  const struct {
    std::string name, word, bare;
  } cases[] = {
      {"ValveBiped.Bip01_L_Hand", "ValveBiped.Bip01_L_Hand", "ValveBiped.Bip01_L_Hand"},
      {"ACT_RUN-2+@x", "ACT_RUN-2+@x", "ACT_RUN-2+@x"},
      {"Bip01 L Hand", "\"Bip01 L Hand\"", "Bip01_L_Hand"},
      {"idle ../../etc/hostname loop", "\"idle ../../etc/hostname loop\"",
       "idle_.._.._etc_hostname_loop"},
      {"a//b", "\"a//b\"", "a__b"},                 // a comment to the compiler
      {"x;y", "\"x;y\"", "x_y"},                    // so is ";"
      {"{", "\"{\"", "_"},                          // a block
      {"$x", "\"$x\"", "_x"},                       // a command
      {"h\xC3\xB6he", "\"h\xC3\xB6he\"", "h__he"},  // bytes outside ASCII
      {"a\"b", "\"a_b\"", "a_b"},                   // a quote cannot be quoted
      {"", "\"\"", "empty"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qc::Word(c.name), c.word) << c.name;
    EXPECT_EQ(qc::BareWord(c.name, "empty"), c.bare) << c.name;
    EXPECT_TRUE(qc::IsBareWord(qc::BareWord(c.name, "empty"))) << c.name;
  }
}

MdlMesh Triangle() {
  MdlMesh mesh;
  mesh.vertices = {MakeVertex({0, 0, 0}), MakeVertex({10, 0, 0}), MakeVertex({0, 10, 0})};
  mesh.triangles = {{0, 1, 2}};
  return mesh;
}

// Four bones in a chain (an IK chain needs three links), one mesh, one sequence.
ModelDescription Base() {
  ModelDescription d;
  d.version = 49;
  d.name = "kwtest/words.mdl";
  d.textures = {{"skin"}};
  d.bones = {MdlBone{.name = "root"}, MdlBone{.name = "thigh", .parent = 0},
             MdlBone{.name = "knee", .parent = 1}, MdlBone{.name = "foot", .parent = 2}};
  d.bones[1].position = {0, 0, 40};
  d.bones[2].position = {0, 0, -20};
  d.bones[3].position = {0, 0, -20};
  d.bodyParts = {
      MdlBodyPart{.name = "body", .models = {MdlModel{.name = "body", .meshes = {Triangle()}}}}};
  // As the compiler names the animation of a sequence of its own.
  d.animations = {MdlAnimation{.name = "@idle", .frameCount = 2}};
  d.sequences = {MdlSequence{.label = "idle", .animations = {0}}};
  return d;
}

struct WordsCase {
  const char* name;
  std::function<void(ModelDescription&)> make;
  std::vector<std::string> lines;  // the QC holds each
  std::vector<std::string> files;  // written in the output folder itself
  int decompileExit = 0;           // 1: a record is skipped (the rest is written all the same)
};

void PrintTo(const WordsCase& c, std::ostream* os) {
  *os << c.name;
}

const WordsCase kCases[] = {
    {"AnAnimationNameOfWordsAndAPath",
     [](ModelDescription& d) { d.animations[0].name = "idle ../../../../etc/hostname loop"; },
     {"$animation \"idle ../../../../etc/hostname loop\" \"hostname loop\" fps",
      "$sequence idle \"idle ../../../../etc/hostname loop\""},
     {"hostname loop.smd"}},
    {"AnAnimationNameWithAFolder",
     [](ModelDescription& d) { d.animations[0].name = "walk/run"; },
     {"$animation \"walk/run\" \"run\" fps"},
     {"run.smd"}},
    {"ABoneNameOfWordsInAnIkChain",
     [](ModelDescription& d) {
       d.bones[3].name = "Bip01 L Foot";
       d.ikChains = {{"left foot", 0, {{1, {0, 1, 0}}, {2, {}}, {3, {}}}}};
     },
     {"$ikchain \"left foot\" \"Bip01 L Foot\" knee "},
     {}},
    {"ASequenceActivityEventAndPoseParameterOfWords",
     [](ModelDescription& d) {
       d.poseParameters = {MdlPoseParameter{.name = "body pitch", .start = -45, .end = 45}};
       d.sequences[0].label = "look around";
       d.sequences[0].activityName = "ACT LOOK";
       d.sequences[0].activityWeight = 1;
       d.sequences[0].events = {MdlEvent{.cycle = 0, .name = "AE step"}};
     },
     {"$poseparameter \"body pitch\" -45.00 45.00", "$sequence \"look around\" \"idle\"",
      // The compiler opens a quoted activity as a file: its words are joined.
      " ACT_LOOK 1 ", "{ event \"AE step\" 0 }"},
     {}},
    // A node name that cannot be read: the compiler refuses an empty one, so it gets a name.
    {"ATransitionFromANodeWithoutAName",
     [](ModelDescription& d) {
       d.nodeNames = {"standing"};
       d.sequences[0].entryNode = 3;
       d.sequences[0].exitNode = 1;
     },
     {" transition node_3 standing"},
     {}},
    {"AMeshNameThatIsAWindowsPath",
     [](ModelDescription& d) {
       d.bodyParts[0].models[0].name = "C:\\Documents and Settings\\modder\\Desktop\\led3.smd";
     },
     {"$model \"body\" \"led3.smd\""},
     {"led3.smd"}},
    {"AMeshNameWithASecondExtension",
     [](ModelDescription& d) { d.bodyParts[0].models[0].name = "pipe_corner_model.dmx"; },
     {"$model \"body\" \"pipe_corner_model.smd\""},
     {"pipe_corner_model.smd"}},
    {"AnAnimationOfNoFramesNamedByAPath",
     [](ModelDescription& d) {
       d.animations.push_back(MdlAnimation{.name = "../../outside/empty", .frameCount = 0});
       d.sequences.push_back(MdlSequence{.label = "empty", .animations = {1}});
     },
     // No frames to write: a skipped record, and the bind pose stands in.
     {"$sequence empty \"hollowcast_idle\""},
     {"hollowcast_idle.smd"},
     1},
};

class QcWords : public testing::TestWithParam<WordsCase> {};

TEST_P(QcWords, NamesAreWholeWordsAndFilesLieInTheOutputFolder) {
  ModelDescription d = Base();
  GetParam().make(d);
  DecompileRun run(d);
  ASSERT_TRUE(run.result.completed) << run.Log();
  const std::string qc = run.Qc();
  for (const std::string& line : GetParam().lines)
    EXPECT_NE(qc.find(line), std::string::npos) << "no \"" << line << "\" in\n" << qc;
  for (const std::string& file : GetParam().files) EXPECT_TRUE(run.Exists(file)) << file;
  for (const auto& entry : fs::recursive_directory_iterator(run.out()))
    EXPECT_FALSE(entry.is_directory()) << entry.path();
  const QcCheck check = CheckDecompiledQc(run.out());
  for (const std::string& problem : check.problems) ADD_FAILURE() << problem;
  for (const std::string& missing : check.missing) ADD_FAILURE() << missing;
  EXPECT_EQ(run.result.Succeeded(), GetParam().decompileExit == 0) << run.Log();
}

INSTANTIATE_TEST_SUITE_P(Names, QcWords, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WordsCase>& item) {
                           return std::string(item.param.name);
                         });

// The real compiler builds each case from a folder given relative to where the decompile ran,
// and the rebuilt model keeps the names.
TEST_P(QcWords, TheRealCompilerBuildsTheQcAndKeepsTheNames) {
  const char* sdk = std::getenv("KILNWORKS_SDK");
  const char* game = std::getenv("KILNWORKS_GAME");
  const char* kilnworks = std::getenv("KW_KILNWORKS");
  if (!sdk || !game)
    GTEST_SKIP() << "set KILNWORKS_SDK (folder of studiomdl.exe) and KILNWORKS_GAME (folder with "
                    "gameinfo.txt) to compile the decompiled QCs";
  if (!kilnworks || !fs::exists(kilnworks)) GTEST_SKIP() << "KW_KILNWORKS names no program";
  ModelDescription d = Base();
  GetParam().make(d);
  TempDir temp;
  const std::string mdl = WriteModelFiles(BuildModelFiles(d), temp.str(), "words", d);
  // A relative output folder: "$cd" must still lead the compiler to the files.
  CliResult cli = RunKilnworks(kilnworks, temp, {"decompile", mdl, "-o", "decompiled/words"});
  // A skipped record fails the decompile, yet what it wrote compiles.
  ASSERT_EQ(cli.exitCode, GetParam().decompileExit) << cli.err;
  const std::string qcPath = temp.File("decompiled/words/hollowcast.qc");
  const std::string qc = ReadFile(qcPath);
  ASSERT_EQ(qc.rfind("$cd \"" + temp.File("decompiled/words") + "\"", 0), 0u) << qc;

  const fs::path ownGame = temp.File("game");
  fs::create_directories(ownGame);
  fs::copy_file(fs::path(game) / "gameinfo.txt", ownGame / "gameinfo.txt");
  const std::string log = temp.File("studiomdl.log");
  const int code = RunProgram((fs::path(sdk) / "studiomdl.exe").string(),
                              {"-game", ownGame.string(), "-nop4", qcPath}, log);
  ASSERT_EQ(code, 0) << ReadFile(log).substr(0, 4000) << "\n" << qc;
  const fs::path built = ownGame / "models" / "kwtest" / "words.mdl";
  Result<LoadedModel> rebuilt = LoadModel(built.string());
  ASSERT_TRUE(rebuilt) << built << ": " << ReadFile(log).substr(0, 4000);

  // Only what the case wrote, on values: every bone, sequence and pose parameter name.
  for (size_t b = 0; b < d.bones.size(); ++b)
    EXPECT_EQ(rebuilt->BoneName(int64_t(b)), d.bones[b].name);
  Result<RecordArray<SequenceRecord>> sequences = rebuilt->Sequences();
  ASSERT_TRUE(sequences);
  ASSERT_EQ(sequences->size(), int64_t(d.sequences.size()));
  for (size_t s = 0; s < d.sequences.size(); ++s) {
    const Rec<SequenceRecord> seq = (*sequences)[int64_t(s)];
    EXPECT_EQ(rebuilt->SequenceLabel(seq), d.sequences[s].label);
    if (!d.sequences[s].activityName.empty()) {
      EXPECT_EQ(rebuilt->NameOf(seq, seq->activityNameOffset),
                qc::BareWord(d.sequences[s].activityName, ""));
    }
  }
  Result<RecordArray<PoseParameterRecord>> params = rebuilt->PoseParameters();
  ASSERT_TRUE(params);
  ASSERT_EQ(params->size(), int64_t(d.poseParameters.size()));
  for (size_t p = 0; p < d.poseParameters.size(); ++p) {
    const Rec<PoseParameterRecord> param = (*params)[int64_t(p)];
    EXPECT_EQ(rebuilt->NameOf(param, param->nameOffset), d.poseParameters[p].name);
    EXPECT_FLOAT_EQ(param->start, d.poseParameters[p].start);
    EXPECT_FLOAT_EQ(param->end, d.poseParameters[p].end);
  }
  Result<RecordArray<IkChainRecord>> chains = rebuilt->IkChains();
  ASSERT_TRUE(chains);
  ASSERT_EQ(chains->size(), int64_t(d.ikChains.size()));
  for (size_t c = 0; c < d.ikChains.size(); ++c) {
    const Rec<IkChainRecord> chain = (*chains)[int64_t(c)];
    EXPECT_EQ(rebuilt->NameOf(chain, chain->nameOffset), d.ikChains[c].name);
    Result<RecordArray<IkLinkRecord>> links = rebuilt->IkLinks(chain);
    ASSERT_TRUE(links);
    ASSERT_EQ(links->size(), 3);
    EXPECT_EQ((*links)[2]->bone, d.ikChains[c].links[2].bone);
  }
  // Nothing was written outside the game's models folder.
  for (const auto& entry : fs::recursive_directory_iterator(ownGame))
    if (entry.is_regular_file()) {
      EXPECT_TRUE(entry.path().filename() == "gameinfo.txt" ||
                  fs::relative(entry.path(), ownGame).string().rfind("models/", 0) == 0)
          << entry.path();
    }
}

// The decompile fuzz target's input that showed it: a sequence named its animation before the
// animation's "$animation" line, by the model's name for it ("st/model.mdl"), which the compiler
// then opens as a file. A name the QC uses before its line is one of the output folder.
TEST(QcWords, ASequenceNamesAnAnimationNotYetWrittenByAPlainName) {
  const std::string input = ReadFile(std::string(KW_HARDENING_DATA) +
                                     "/decompile-sequence-names-an-animation-by-a-path.bin");
  ASSERT_GT(input.size(), 13u);
  uint32_t length = 0;
  for (int b = 0; b < 4; ++b) length |= uint32_t(uint8_t(input[1 + b])) << (8 * b);
  DecompileRun run;
  run.mdlPath = run.dir.Write("fuzz.mdl", input.substr(13, length));
  run.Run();
  ASSERT_TRUE(run.result.completed) << run.Log();
  EXPECT_EQ(run.Qc().find("\"st/model.mdl\" fps 30.00 autoplay"), std::string::npos) << run.Qc();
  for (const std::string& problem : CheckDecompiledQc(run.out()).problems) ADD_FAILURE() << problem;
}

// --- the output folder and the model's name ---

TEST(QcFolder, AFolderTheQcCannotNameIsRefusedBeforeAnythingIsWritten) {
  for (const std::string& bad : {std::string("with\"quote"), std::string("line\nbreak"),
                                 std::string("carriage\rreturn"), std::string("tab\there")}) {
    DecompileRun run;
    run.mdlPath = WriteModelFiles(BuildModelFiles(Base()), run.dir.str(), "model", Base());
    const std::string folder = run.dir.File(bad);
    fs::create_directories(folder);
    JobLog log;
    RecordingPrompts prompts;
    const DecompileJobResult result = RunDecompileJob({run.mdlPath, folder, 0}, log, prompts);
    EXPECT_FALSE(result.completed);
    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_NE(prompts.prompts[0].text.find("cannot be named in a QC file"), std::string::npos)
        << prompts.prompts[0].text;
    EXPECT_TRUE(fs::is_empty(folder));
  }
}

TEST(QcFolder, TheCommandLineMakesNoFolderTheQcCannotName) {
  const char* kilnworks = std::getenv("KW_KILNWORKS");
  if (!kilnworks || !fs::exists(kilnworks)) GTEST_SKIP() << "KW_KILNWORKS names no program";
  TempDir temp;
  const std::string mdl = WriteModelFiles(BuildModelFiles(Base()), temp.str(), "model", Base());
  CliResult bad = RunKilnworks(kilnworks, temp, {"decompile", mdl, "-o", "out\"put"});
  EXPECT_EQ(bad.exitCode, 1) << bad.err;
  EXPECT_NE(bad.err.find("cannot be named in a QC file"), std::string::npos) << bad.err;
  EXPECT_FALSE(fs::exists(temp.File("out\"put")));
  // A relative folder is named by its absolute path, without "." or ".." parts.
  CliResult relative = RunKilnworks(kilnworks, temp, {"decompile", mdl, "-o", "./a/../b/"});
  EXPECT_EQ(relative.exitCode, 0) << relative.err;
  EXPECT_EQ(LinesOf(ReadFile(temp.File("b/hollowcast.qc"))).front(),
            "$cd \"" + temp.File("b") + "\"");
}

TEST(QcModelName, StaysInsideTheModelsFolderAndSaysSo) {
  const struct {
    std::string stored, written;
  } cases[] = {
      {"props/crate.mdl", "props/crate.mdl"},
      {"props\\crate.mdl", "props\\crate.mdl"},  // the compiler reads either separator
      {"../../crate.mdl", "crate.mdl"},
      {"props/../../../crate.mdl", "props/crate.mdl"},
      {"/etc/crate.mdl", "etc/crate.mdl"},
      {"C:\\game\\models\\crate.mdl", "game/models/crate.mdl"},
      {"", "model.mdl"},  // the model file's own name
      {"..", "model.mdl"},
      // A colon names a drive or a file's stream to the compiler (found by the fuzz target).
      {"_:props/pipe.mdl", "__props/pipe.mdl"},
      {"props/pipe.mdl:x", "props/pipe.mdl_x"},
  };
  for (const auto& c : cases) {
    ModelDescription d = Base();
    d.name = c.stored;
    DecompileRun run;
    run.mdlPath = WriteModelFiles(BuildModelFiles(d), run.dir.str(), "model", d);
    run.Run();
    ASSERT_TRUE(run.result.completed) << run.Log();
    EXPECT_EQ(LinesOf(run.Qc())[1], "$modelname \"" + c.written + "\"") << c.stored;
    const bool noted = run.Log().find("Model name \"" + c.stored + "\" is written as \"" +
                                      c.written + "\"") != std::string::npos;
    EXPECT_EQ(noted, c.stored != c.written) << c.stored << "\n" << run.Log();
    EXPECT_TRUE(CheckDecompiledQc(run.out()).problems.empty()) << c.stored;
  }
}

// A folder link planted in the output folder under the folder part of a model's names: every
// file is written in the output folder itself, the link's target is left alone.
TEST(QcFolder, AFolderLinkInTheOutputFolderIsNeverWrittenThrough) {
  ModelDescription d = Base();
  d.bodyParts[0].models[0].name = "sub/body";
  d.animations[0].name = "sub/idle";
  DecompileRun run;
  const std::string outside = run.dir.File("outside");
  fs::create_directories(outside);
  fs::create_symlink(outside, run.OutPath("sub"));
  run.mdlPath = WriteModelFiles(BuildModelFiles(d), run.dir.str(), "model", d);
  run.Run();
  EXPECT_TRUE(run.result.Succeeded()) << run.Log();
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(run.OutPath("body.smd"))));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(run.OutPath("idle.smd"))));
  EXPECT_TRUE(fs::is_symlink(run.OutPath("sub")));
}

}  // namespace
}  // namespace kw::test

// Names and counts of hostile models: records that would map to one output file, names that
// would add QC commands, and counts that would write far more than the model's files back. Each
// case is a reproducer made with the test model writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "decompiler/format/ModelRecords.h"
#include "decompiler/format/SequenceRecords.h"
#include "decompiler/format/StudioHeader.h"
#include "decompiler/job/DecompileRun.h"
#include "decompiler/loader/ModelFiles.h"
#include "hardening/FileSizeLimit.h"
#include "modelcompile/CliRunner.h"
#include "support/RunProgram.h"
#include "support/TextLines.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

std::string Folded(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The files the log says were created, relative to the output folder.
std::vector<std::string> CreatedFiles(const DecompileRun& run) {
  std::vector<std::string> files;
  for (const std::string& line : LinesOf(run.Log())) {
    if (line.rfind("Creating ", 0) != 0) continue;
    std::string name = line.substr(9);
    if (name.rfind(run.out() + "/", 0) == 0) name = name.substr(run.out().size() + 1);
    files.push_back(name);
  }
  return files;
}

// The quoted words of a line, in order.
std::vector<std::string> Quoted(const std::string& line) {
  std::vector<std::string> words;
  for (size_t a = line.find('"'); a != std::string::npos; a = line.find('"', a + 1)) {
    const size_t b = line.find('"', a + 1);
    if (b == std::string::npos) break;
    words.push_back(line.substr(a + 1, b - a - 1));
    a = b;
  }
  return words;
}

// Every file the QC names, as a path relative to the output folder.
std::vector<std::string> FilesTheQcNames(const std::string& qc) {
  std::vector<std::string> files;
  for (const std::string& raw : LinesOf(qc)) {
    const std::string line = raw.substr(std::min(raw.find_first_not_of(' '), raw.size()));
    const std::vector<std::string> words = Quoted(line);
    auto add = [&](const std::string& name, bool stem) {
      files.push_back(stem ? name + ".smd" : name);
    };
    if (line.rfind("$model ", 0) == 0 && words.size() == 2) add(words[1], false);
    if (line.rfind("studio ", 0) == 0 && words.size() == 1) add(words[0], false);
    if (line.rfind("replacemodel ", 0) == 0 && words.size() == 2) {
      add(words[0], true);
      add(words[1], true);
    }
    if (line.rfind("flexfile ", 0) == 0 && words.size() == 1) add(words[0], false);
    if (line.rfind("$animation ", 0) == 0 && words.size() == 1) {
      const std::string& file = words[0];
      add(file, file.size() < 4 || file.substr(file.size() - 4) != ".smd");
    }
    if (line.rfind("$collisionmodel ", 0) == 0 || line.rfind("$collisionjoints ", 0) == 0)
      if (!words.empty()) add(words[0], false);
  }
  return files;
}

// Each file created once, in any letter case, none of them a hidden file of no name.
// A file the log names again (an animation met again) is named the very same way; two
// different names differ in any letter case; the folder holds one file per name.
void ExpectDistinctFiles(const DecompileRun& run) {
  std::map<std::string, std::string> byFolded;
  for (const std::string& file : CreatedFiles(run)) {
    const auto [first, fresh] = byFolded.emplace(Folded(file), file);
    EXPECT_TRUE(fresh || first->second == file)
        << "created twice: " << first->second << " and " << file << "\n"
        << run.Log();
    EXPECT_NE(fs::path(file).filename().string().front(), '.') << file;
  }
  // A file whose writing failed part-way is not kept: only a failed job names more files than
  // the folder holds.
  size_t named = 0;
  for (const auto& e : fs::recursive_directory_iterator(run.out())) {
    if (!e.is_regular_file()) continue;
    const std::string name = fs::relative(e.path(), run.out()).string();
    const auto found = byFolded.find(Folded(name));
    EXPECT_TRUE(found != byFolded.end() && found->second == name)
        << "a file the log does not name: " << name;
    ++named;
  }
  if (run.result.Succeeded()) {
    EXPECT_EQ(named, byFolded.size()) << run.Log();
  }
}

// And every file the QC names is there.
void ExpectOneFilePerRecord(const DecompileRun& run) {
  ExpectDistinctFiles(run);
  for (const std::string& file : FilesTheQcNames(run.Qc()))
    EXPECT_TRUE(run.Exists(file)) << "the QC names " << file << ", which was not written\n"
                                  << run.Qc();
}

MdlAnimation Anim(const std::string& name, int32_t frames, int32_t flags = 0) {
  return MdlAnimation{.name = name, .flags = flags, .frameCount = frames};
}

MdlSequence Seq(const std::string& label, std::vector<int16_t> animations) {
  MdlSequence s;
  s.label = label;
  s.animations = std::move(animations);
  s.groupSize0 = static_cast<int32_t>(s.animations.size());
  s.blendCount = s.groupSize0;
  return s;
}

MdlMesh Triangle() {
  MdlMesh mesh;
  mesh.vertices = {MakeVertex({0, 0, 0}), MakeVertex({1, 0, 0}), MakeVertex({0, 1, 0})};
  mesh.triangles = {{0, 1, 2}};
  return mesh;
}

MdlModel Mesh(const std::string& name, int lods = 1) {
  MdlModel model{.name = name, .meshes = {Triangle()}};
  if (lods > 1) {
    MdlStripGroup group{.meshVertices = {0, 1, 2}, .indices = {0, 1, 2}};
    for (int l = 0; l < lods; ++l)
      model.lods.push_back(
          MdlLod{.switchPoint = float(l * 10), .meshes = {MdlStripMesh{.groups = {group}}}});
  }
  return model;
}

ModelDescription Base() {
  ModelDescription d;
  d.version = 49;
  d.bones = {MdlBone{.name = "root"}};
  d.textures = {{"skin"}};
  return d;
}

// --- names that clash ---

struct ClashCase {
  const char* name;
  ModelDescription (*model)();
  std::vector<std::string> files;    // that must all be written (besides hollowcast.qc)
  std::vector<std::string> qcLines;  // lines the QC must hold
};

void PrintTo(const ClashCase& c, std::ostream* os) {
  *os << c.name;
}

class NameClash : public testing::TestWithParam<ClashCase> {};

TEST_P(NameClash, EachRecordGetsItsOwnFileAndTheQcNamesIt) {
  DecompileRun run(GetParam().model());
  ASSERT_TRUE(run.result.completed) << run.Log();
  ExpectOneFilePerRecord(run);
  for (const std::string& file : GetParam().files)
    EXPECT_TRUE(run.Exists(file)) << file << " missing; log:\n" << run.Log();
  const std::string qc = run.Qc();
  for (const std::string& line : GetParam().qcLines)
    EXPECT_NE(qc.find(Crlf(line)), std::string::npos) << "no line " << line << " in\n" << qc;
}

const ClashCase kClashCases[] = {
    // Inline animations, as the compiler names them: "@run" renamed "@walk".
    {"AnimationRenamedLikeAnother",
     [] {
       ModelDescription d = Base();
       d.animations = {Anim("@walk", 4), Anim("@walk", 2)};
       d.sequences = {Seq("walk", {0}), Seq("run", {1})};
       return d;
     },
     {"walk.smd", "walk_2.smd"},
     {"$sequence walk \"walk\"", "$sequence run \"walk_2\""}},
    {"PlainAnimationsOfOneName",
     [] {
       ModelDescription d = Base();
       d.animations = {Anim("a_walk", 4), Anim("a_walk", 2)};
       d.sequences = {Seq("walk", {0}), Seq("run", {1})};
       return d;
     },
     {"a_walk.smd", "a_walk_2.smd"},
     {"$animation a_walk \"a_walk\" fps 30.000000\n",
      "$animation a_walk_2 \"a_walk_2\" fps 30.000000\n", "$sequence run \"a_walk_2\""}},
    {"AnimationNamedLikeTheMeshSmd",
     [] {
       ModelDescription d = Base();
       d.bodyParts = {MdlBodyPart{.name = "body", .models = {Mesh("x_reference")}}};
       d.animations = {Anim("x_reference", 3)};
       d.sequences = {Seq("idle", {0})};
       return d;
     },
     {"x_reference.smd", "x_reference_2.smd"},
     {"$model \"body\" \"x_reference.smd\"", "$animation x_reference \"x_reference_2\""}},
    {"TwoMeshesOfOneName",
     [] {
       ModelDescription d = Base();
       d.bodyParts = {MdlBodyPart{.name = "heads", .models = {Mesh("head"), Mesh("head")}}};
       return d;
     },
     {"head.smd", "head_2.smd"},
     {"  studio \"head.smd\"\n", "  studio \"head_2.smd\"\n"}},
    {"AMeshNamedLikeAnotherMeshsLodFile",
     [] {
       ModelDescription d = Base();
       d.bodyParts = {MdlBodyPart{.name = "body", .models = {Mesh("body", 2)}},
                      MdlBodyPart{.name = "extra", .models = {Mesh("lod1_body", 2)}}};
       return d;
     },
     {"body.smd", "lod1_body.smd", "lod1_body_2.smd", "lod1_lod1_body_2.smd"},
     {"  replacemodel \"body\" \"lod1_body\"\n",
      "  replacemodel \"lod1_body_2\" \"lod1_lod1_body_2\"\n"}},
    {"AnimationNamedLikeTheDeltaReference",
     [] {
       ModelDescription d = Base();
       d.animations = {Anim("hollowcast_delta", 2), Anim("@aim", 1, kAnimationDelta)};
       d.sequences = {Seq("plain", {0}), Seq("aim", {1})};
       return d;
     },
     {"hollowcast_delta.smd", "hollowcast_delta_2.smd", "aim.smd"},
     {"$animation hollowcast_delta_2.smd \"hollowcast_delta_2.smd\" fps 30\n",
      "$sequence aim \"aim\" fps 30.00 subtract hollowcast_delta_2.smd 0\n"}},
    {"NamesThatDifferInLetterCaseOnly",
     [] {
       ModelDescription d = Base();
       d.bodyParts = {MdlBodyPart{.name = "body", .models = {Mesh("Body")}}};
       d.animations = {Anim("Walk", 2), Anim("walk", 2), Anim("BODY", 2)};
       d.sequences = {Seq("a", {0}), Seq("b", {1}), Seq("c", {2})};
       return d;
     },
     {"Body.smd", "Walk.smd", "walk_2.smd", "BODY_2.smd"},
     {"$animation Walk \"Walk\"", "$animation walk_2 \"walk_2\"", "$animation BODY \"BODY_2\""}},
};

INSTANTIATE_TEST_SUITE_P(Models, NameClash, testing::ValuesIn(kClashCases),
                         [](const testing::TestParamInfo<ClashCase>& item) {
                           return std::string(item.param.name);
                         });

// The real compiler builds each QC: the renamed files and "$animation" names are ones it takes.
TEST_P(NameClash, TheRealCompilerBuildsTheQc) {
  const char* sdk = std::getenv("KILNWORKS_SDK");
  const char* game = std::getenv("KILNWORKS_GAME");
  if (!sdk || !game)
    GTEST_SKIP() << "set KILNWORKS_SDK (folder of studiomdl.exe) and KILNWORKS_GAME (folder with "
                    "gameinfo.txt) to compile the decompiled QCs";
  ModelDescription d = GetParam().model();
  // The compiler wants a mesh and a sequence.
  if (d.bodyParts.empty()) d.bodyParts = {MdlBodyPart{.name = "body", .models = {Mesh("body")}}};
  DecompileRun run(d);
  ASSERT_TRUE(run.result.Succeeded()) << run.Log();
  const fs::path ownGame = fs::path(run.dir.File("game"));
  fs::create_directories(ownGame);
  fs::copy_file(fs::path(game) / "gameinfo.txt", ownGame / "gameinfo.txt");
  const std::string log = run.dir.File("studiomdl.log");
  const int code =
      RunProgram((fs::path(sdk) / "studiomdl.exe").string(),
                 {"-game", ownGame.string(), "-nop4", run.OutPath("hollowcast.qc")}, log);
  EXPECT_EQ(code, 0) << ReadFile(log).substr(0, 4000) << "\n" << run.Qc();
  std::vector<fs::path> built;
  if (fs::exists(ownGame / "models"))
    for (const auto& e : fs::recursive_directory_iterator(ownGame / "models"))
      if (e.path().extension() == ".mdl") built.push_back(e.path());
  ASSERT_EQ(built.size(), 1u) << ReadFile(log).substr(0, 4000);
  Result<LoadedModel> rebuilt = LoadModel(built[0].string());
  ASSERT_TRUE(rebuilt) << rebuilt.error();
  Result<RecordArray<SequenceRecord>> sequences = rebuilt->Sequences();
  ASSERT_TRUE(sequences);
  EXPECT_EQ(sequences->size(), std::max<int64_t>(int64_t(d.sequences.size()), 1));
}

// The model files with a patch applied, decompiled.
template <class PatchFn>
void RunPatched(DecompileRun& run, const ModelDescription& d, PatchFn&& patch) {
  ModelFileSet files = BuildModelFiles(d);
  patch(files.mdl);
  run.mdlPath = WriteModelFiles(files, run.dir.str(), "model", d);
  run.Run();
}

TEST(NameClash, NamesWhoseOffsetsLieOutsideTheFileGetGeneratedNames) {
  ModelDescription d = Base();
  d.animations = {Anim("first", 2), Anim("second", 3)};
  d.sequences = {Seq("one", {0}), Seq("two", {1})};
  DecompileRun run;
  RunPatched(run, d, [](std::vector<uint8_t>& mdl) {
    const auto header = Peek<StudioHeader>(mdl, 0);
    for (int i = 0; i < 2; ++i)
      Patch<int32_t>(mdl,
                     size_t(header.animationOffset) + i * sizeof(AnimationRecord) +
                         offsetof(AnimationRecord, nameOffset),
                     0x7FFFFF00);
  });
  ASSERT_TRUE(run.result.completed) << run.Log();
  ExpectOneFilePerRecord(run);
  EXPECT_FALSE(run.Exists(".smd"));
  EXPECT_TRUE(run.Exists("animation_0.smd")) << run.Log();
  EXPECT_TRUE(run.Exists("animation_1.smd")) << run.Log();
  EXPECT_NE(run.Qc().find(Crlf("$sequence two \"animation_1\"")), std::string::npos) << run.Qc();
}

TEST(NameClash, ASequenceLabelOutsideTheFileGetsAGeneratedName) {
  ModelDescription d = Base();
  d.animations = {Anim("first", 2)};
  d.sequences = {Seq("one", {0}), Seq("two", {0})};
  DecompileRun run;
  RunPatched(run, d, [](std::vector<uint8_t>& mdl) {
    const auto header = Peek<StudioHeader>(mdl, 0);
    Patch<int32_t>(mdl,
                   size_t(header.sequenceOffset) + sizeof(SequenceRecord) +
                       offsetof(SequenceRecord, labelOffset),
                   0x7FFFFF00);
  });
  ASSERT_TRUE(run.result.completed) << run.Log();
  EXPECT_NE(run.Qc().find(Crlf("$sequence sequence_1 \"first\"")), std::string::npos) << run.Qc();
}

// --- names that would add QC commands ---

// The QC's commands: the first word of each line that starts one.
std::vector<std::string> Commands(const std::string& qc) {
  std::vector<std::string> commands;
  for (const std::string& line : LinesOf(qc)) {
    const size_t at = line.find_first_not_of(" \t");
    if (at != std::string::npos && line[at] == '$')
      commands.push_back(line.substr(at, line.find_first_of(" \t", at) - at));
  }
  return commands;
}

ModelDescription Named(const std::string& bad) {
  ModelDescription d = Base();
  d.name = "evil" + bad + "model.mdl";
  d.bones = {MdlBone{.name = "root" + bad}};
  d.textures = {{"skin" + bad}};
  d.attachments = {MdlAttachment{.name = "eye" + bad}};
  d.poseParameters = {MdlPoseParameter{.name = "aim" + bad}};
  d.hitboxSets = {MdlHitboxSet{.name = "set" + bad, .hitboxes = {MdlHitbox{}}}};
  d.bodyParts = {MdlBodyPart{.name = "part" + bad, .models = {Mesh("mesh" + bad)}}};
  d.animations = {Anim("run" + bad, 2)};
  MdlSequence s = Seq("seq" + bad, {0});
  s.events = {MdlEvent{.cycle = 0, .event = 1, .options = "opt" + bad}};
  d.sequences = {s};
  return d;
}

struct InjectionCase {
  const char* name;
  std::string bad;
};

void PrintTo(const InjectionCase& c, std::ostream* os) {
  *os << c.name;
}

class InjectedName : public testing::TestWithParam<InjectionCase> {};

TEST_P(InjectedName, AddsNoCommandAndIsLogged) {
  const std::string bad = GetParam().bad;
  std::string clean = bad;
  for (char& c : clean)
    if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  DecompileRun hostile(Named(bad)), plain(Named(clean));
  ASSERT_TRUE(hostile.result.completed) << hostile.Log();
  ASSERT_TRUE(plain.result.completed) << plain.Log();
  EXPECT_TRUE(hostile.result.Succeeded()) << hostile.Log();
  // The same commands, and past the "$cd" line of its own folder the same text, as the model
  // whose names hold "_" where the bad characters were.
  EXPECT_EQ(Commands(hostile.Qc()), Commands(plain.Qc()));
  const std::string hostileQc = hostile.Qc(), plainQc = plain.Qc();
  EXPECT_EQ(hostileQc.substr(hostileQc.find('\n')), plainQc.substr(plainQc.find('\n')));
  ExpectOneFilePerRecord(hostile);
  // Every file holds whole lines with its quotes in pairs.
  for (const auto& entry : fs::recursive_directory_iterator(hostile.out())) {
    for (const std::string& line : LinesOf(ReadFile(entry.path().string()))) {
      EXPECT_EQ(std::count(line.begin(), line.end(), '"') % 2, 0)
          << entry.path().filename() << ": " << line;
      EXPECT_TRUE(
          std::none_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }))
          << entry.path().filename() << ": " << line;
    }
  }
  // One readable line per changed name.
  const std::string log = hostile.Log();
  for (const std::string name : {"run", "seq", "root", "skin", "mesh"})
    EXPECT_NE(log.find("Name \"" + name), std::string::npos) << name << "\n" << log;
  EXPECT_NE(log.find("\" is written as \"run" + clean + "\""), std::string::npos) << log;
  for (const std::string& line : LinesOf(log))
    EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20;
    })) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Names, InjectedName,
    testing::Values(InjectionCase{"QuoteAndLineBreak", "\"\n$include \"other.qci\"\n$x \""},
                    InjectionCase{"CarriageReturn", "\r$modelname \"elsewhere.mdl"},
                    InjectionCase{"ControlCharacters", std::string("a\x01\x1f\x7f", 4)}),
    [](const testing::TestParamInfo<InjectionCase>& item) { return std::string(item.param.name); });

// --- counts past the tables ---

uint64_t BytesIn(const std::string& folder) {
  uint64_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) total += entry.file_size();
  return total;
}

// 2000 hit box sets over the same 2000 hit boxes, appended to the model: every table lies in
// the file, and together they claim four million "$hbox" lines.
void AppendOverlappingHitboxSets(std::vector<uint8_t>& mdl) {
  constexpr int32_t kSets = 2000, kBoxes = 2000;
  const size_t sets = (mdl.size() + 3) & ~size_t{3};
  const size_t boxes = sets + kSets * sizeof(HitboxSetRecord);
  mdl.resize(boxes + kBoxes * sizeof(HitboxRecord), 0);
  for (int32_t s = 0; s < kSets; ++s) {
    const size_t at = sets + s * sizeof(HitboxSetRecord);
    Patch<int32_t>(mdl, at + offsetof(HitboxSetRecord, hitboxCount), kBoxes);
    Patch<int32_t>(mdl, at + offsetof(HitboxSetRecord, hitboxOffset), int32_t(boxes - at));
  }
  Patch<int32_t>(mdl, offsetof(StudioHeader, hitboxSetCount), kSets);
  Patch<int32_t>(mdl, offsetof(StudioHeader, hitboxSetOffset), int32_t(sets));
  Patch<int32_t>(mdl, offsetof(StudioHeader, length), int32_t(mdl.size()));
}

void InflateFrameCount(std::vector<uint8_t>& mdl) {
  const auto header = Peek<StudioHeader>(mdl, 0);
  Patch<int32_t>(mdl, size_t(header.animationOffset) + offsetof(AnimationRecord, frameCount),
                 632720);
}

struct CountCase {
  const char* name;
  void (*patch)(std::vector<uint8_t>&);
  const char* message;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name;
}

class InflatedCount : public testing::TestWithParam<CountCase> {};

ModelDescription ManyBones() {
  ModelDescription d = Base();
  for (int b = 1; b < 40; ++b)
    d.bones.push_back(MdlBone{.name = std::string("b").append(std::to_string(b)), .parent = 0});
  d.animations = {Anim("long", 10), Anim("short", 2)};
  d.sequences = {Seq("long", {0}), Seq("short", {1})};
  d.hitboxSets = {MdlHitboxSet{.hitboxes = {MdlHitbox{}}}};
  return d;
}

TEST_P(InflatedCount, IsRefusedTheJobFailsAndLittleIsWritten) {
  const ModelDescription d = ManyBones();
  FileSizeLimit limit(uint64_t{256} << 20);
  DecompileRun run;
  RunPatched(run, d, GetParam().patch);
  EXPECT_NE(run.Log().find(GetParam().message), std::string::npos) << run.Log();
  EXPECT_FALSE(run.result.Succeeded());
  EXPECT_GT(run.result.outputBudget, 0);
  EXPECT_LE(BytesIn(run.out()), uint64_t(run.result.outputBudget));
  EXPECT_LT(BytesIn(run.out()), uint64_t{1} << 20);
  ExpectDistinctFiles(run);

  // The command line says so with exit status 1.
  const char* kilnworks = std::getenv("KW_KILNWORKS");
  if (!kilnworks || !fs::exists(kilnworks)) GTEST_SKIP() << "KW_KILNWORKS names no program";
  CliResult cli =
      RunKilnworks(kilnworks, run.dir, {"decompile", run.mdlPath, "-o", run.dir.File("cli")});
  EXPECT_EQ(cli.exitCode, 1) << cli.out << cli.err;
  EXPECT_LT(BytesIn(run.dir.File("cli")), uint64_t{1} << 20);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, InflatedCount,
    testing::Values(
        CountCase{"FrameCount", InflateFrameCount,
                  "animation \"long\" claims 632720 frames of 40 bones, more than the model's "
                  "files can back"},
        CountCase{
            "HitboxSets", AppendOverlappingHitboxSets,
            "the 2000 hit box sets claim 4000000 hit boxes, more than the model's files can back"}),
    [](const testing::TestParamInfo<CountCase>& item) { return std::string(item.param.name); });

// A grid of 65,536 x 1 cells, all naming one animation (directly, or through indices outside
// the table, which read animation 0): its file is written once, and logged at every cell.
class WideGrid : public testing::TestWithParam<bool> {};

TEST_P(WideGrid, WritesTheRepeatedAnimationOnce) {
  constexpr int kCells = 65536;
  ModelDescription d = Base();
  d.animations = {Anim("aim", 3)};
  std::vector<int16_t> cells(kCells, 0);
  if (GetParam())
    for (int i = 0; i < kCells; ++i) cells[i] = int16_t(i);  // all but 0 outside the table
  d.sequences = {Seq("grid", cells)};
  DecompileRun run(d);
  ASSERT_TRUE(run.result.completed) << run.Log().substr(0, 2000);
  const std::vector<std::string> created = CreatedFiles(run);
  EXPECT_EQ(std::count(created.begin(), created.end(), "aim.smd"), kCells);
  EXPECT_EQ(created.size(), kCells + 1u) << run.Log().substr(0, 2000);  // and the QC
  // Written once: the job's count of bytes written is what the folder holds.
  EXPECT_EQ(static_cast<uint64_t>(run.result.outputBytes), BytesIn(run.out()));
  ExpectDistinctFiles(run);
  const std::vector<std::string> commands = Commands(run.Qc());
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "$animation"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cells, WideGrid, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& item) {
                           return std::string(item.param ? "IndicesOutsideTheTable" : "OneIndex");
                         });

}  // namespace
}  // namespace kw::test

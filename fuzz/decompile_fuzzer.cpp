// Fuzz target: the whole decompile job over one model. The input starts with a small header —
// one byte of job options, then the lengths of the model, strip and vertex file images as
// little-endian u32 — and the rest after those three images is the animation block file. With
// the option byte's top bit set, that rest starts with a collision file (.phy): its length as a
// little-endian u32, then its bytes, then the block file. The
// images are written beside each other in a scratch folder (the block file under the name the
// model asks for) and decompiled into an output folder there. Besides crashes and reads outside
// an image it checks that nothing is written outside the output folder, that the output stays
// within the job's budget (a small one here, so that models stating millions of frames or huge
// blend grids run fast), that no two records share a file (a name the log's "Creating" lines
// repeat is the very same name, different names differ in any letter case, and the folder holds
// one file per name), that the QC reads as the compiler reads it (CheckDecompiledQc: its words
// whole, no bare word with a quote or a byte outside printable ASCII, "$cd" the output folder,
// "$modelname" inside models/, every file it names a plain name in the output folder itself),
// that every file the QC names was written, that each SMD node line holds one quoted name, and
// that a refused model says why.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/format/SequenceRecords.h"
#include "decompiler/format/StudioHeader.h"
#include "decompiler/job/DecompileJob.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/output/JobLog.h"
#include "support/QcOutputCheck.h"
#include "support/RecordingPrompts.h"
#include "support/TextLines.h"
#include "support/modelwriter/ModelWriter.h"
#include "support/modelwriter/PhyWriter.h"

namespace {

namespace fs = std::filesystem;
using kw::fuzz::Require;

constexpr size_t kHeaderBytes = 1 + 3 * 4;
// The output a model may make: the animation writers' allowance grows with the input, never to
// gigabytes from a small file.
constexpr uint64_t kFixedOutput = uint64_t{64} << 20;
constexpr uint64_t kOutputPerInputByte = 4096;

struct Images {
  int options = 0;
  std::string_view mdl, vtx, vvd, ani, phy;
};
// The option byte's bit that says a collision file comes first in the rest.
constexpr uint8_t kWithCollisionFile = 0x80;

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

Images Split(const uint8_t* data, size_t size) {
  Images images;
  if (size < kHeaderBytes) return images;
  images.options = data[0] & (kw::kDecompileNoWeights | kw::kDecompileKeepRotations);
  std::string_view rest(reinterpret_cast<const char*>(data) + kHeaderBytes, size - kHeaderBytes);
  std::string_view* parts[] = {&images.mdl, &images.vtx, &images.vvd};
  for (int i = 0; i < 3; ++i) {
    const size_t length = std::min<size_t>(ReadU32(data + 1 + 4 * i), rest.size());
    *parts[i] = rest.substr(0, length);
    rest.remove_prefix(length);
  }
  if ((data[0] & kWithCollisionFile) && rest.size() >= 4) {
    const size_t length =
        std::min<size_t>(ReadU32(reinterpret_cast<const uint8_t*>(rest.data())), rest.size() - 4);
    images.phy = rest.substr(4, length);
    rest.remove_prefix(4 + length);
  }
  images.ani = rest;
  return images;
}

std::string Header(int options, size_t mdl, size_t vtx, size_t vvd) {
  std::string header(1, char(options));
  for (size_t length : {mdl, vtx, vvd})
    for (int b = 0; b < 4; ++b) header.push_back(char((length >> (8 * b)) & 0xFF));
  return header;
}

// The block file name stored in the model, read without trusting the image.
std::string StoredBlockName(std::string_view mdl) {
  constexpr size_t at = offsetof(kw::StudioHeader, animBlockNameOffset);
  if (mdl.size() < at + 4) return {};
  const int64_t offset = int32_t(ReadU32(reinterpret_cast<const uint8_t*>(mdl.data()) + at));
  if (offset <= 0 || size_t(offset) >= mdl.size()) return {};
  std::string_view name = mdl.substr(size_t(offset));
  return std::string(name.substr(0, name.find('\0')));
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  kw::fuzz::WriteSeed(path.parent_path().string(), path.filename().string(), bytes);
}

// in/ with the images, out/ empty.
void Lay(const Images& images, const fs::path& in, const fs::path& out) {
  std::error_code ec;
  fs::remove_all(in, ec);
  fs::remove_all(out, ec);
  fs::create_directories(in);
  fs::create_directories(out);
  WriteFile(in / "fuzz.mdl", images.mdl);
  if (!images.vtx.empty()) WriteFile(in / "fuzz.dx90.vtx", images.vtx);
  if (!images.vvd.empty()) WriteFile(in / "fuzz.vvd", images.vvd);
  if (!images.phy.empty()) WriteFile(in / "fuzz.phy", images.phy);
  std::optional<std::string> block =
      kw::AnimBlockFilePath(in.string() + "/", StoredBlockName(images.mdl));
  if (block && !images.ani.empty()) {
    const fs::path blockPath(*block);
    // Only a file beside the model; the loader looks nowhere else.
    if (blockPath.parent_path() == in && blockPath.filename() != "fuzz.mdl" &&
        !fs::exists(blockPath))
      WriteFile(blockPath, images.ani);
  }
}

uint64_t CheckOutput(const fs::path& root, const fs::path& out) {
  for (const auto& entry : fs::directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    Require(name == "in" || name == "out", "nothing is written beside the model's folders");
  }
  uint64_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    Require(!entry.is_symlink(), "the job makes no links");
    if (entry.is_regular_file()) bytes += entry.file_size();
  }
  return bytes;
}

// No file of the process grows past this: a runaway writer fails its writes (and then the
// output check) instead of filling the disk.
constexpr rlim_t kLargestFile = rlim_t{256} << 20;

void LimitFileSize() {
  static const bool done = [] {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = std::min(limit.rlim_max, kLargestFile);
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)done;
}

// The job's budget here: small, so that a model whose counts run into the millions is refused
// (or cut off) after a few megabytes of text instead of seconds of work under the sanitizers.
constexpr kw::OutputBudgetRule kFuzzBudget{.fixedBytes = int64_t{64} << 10, .bytesPerInputByte = 4};

using kw::test::LinesOf;

// A file the log names again (an animation several sequences name) is named the very same way;
// two different names differ in any letter case; the folder holds one file per name.
void CheckCreatedOnce(const std::string& log, const fs::path& out, bool succeeded) {
  std::map<std::string, std::string> byFolded;  // folded name -> the name as logged
  const std::string prefix = out.string() + "/";
  for (const std::string& line : LinesOf(log)) {
    if (line.rfind("Creating ", 0) != 0) continue;
    std::string name = line.substr(9);
    if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
    std::string folded = name;
    for (char& c : folded) c = char(std::tolower(static_cast<unsigned char>(c)));
    const auto [first, fresh] = byFolded.emplace(folded, name);
    Require(fresh || first->second == name, "no two records are written into one file");
  }
  // A file whose writing failed part-way is not kept: only a job that says it failed may
  // name more files than the folder holds.
  size_t named = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    std::string name = fs::relative(entry.path(), out).string();
    const std::string kept = name;
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    const auto found = byFolded.find(name);
    Require(found != byFolded.end() && found->second == kept, "every file written is logged");
    ++named;
  }
  Require(named == byFolded.size() || !succeeded, "every file the log names is kept");
}

// Each line of an SMD's node list holds a quoted name and nothing else quoted.
void CheckSmdNodes(const fs::path& out) {
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    const bool smd = name.size() > 4 && name.substr(name.size() - 4) == ".smd";
    if (!smd) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::vector<std::string> lines = LinesOf(
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    bool inNodes = false;
    for (const std::string& line : lines) {
      const auto quotes = std::count(line.begin(), line.end(), '"');
      if (line == "nodes")
        inNodes = true;
      else if (line == "end")
        inNodes = false;
      else if (inNodes)
        Require(quotes == 2, "an SMD node line holds one quoted name");
    }
  }
}

void CheckQc(const fs::path& out) {
  const kw::test::QcCheck qc = kw::test::CheckDecompiledQc(out.string());
  for (const std::string& problem : qc.problems) std::fprintf(stderr, "%s\n", problem.c_str());
  Require(qc.problems.empty(), "the QC reads as the compiler reads it");
  for (const std::string& missing : qc.missing) std::fprintf(stderr, "%s\n", missing.c_str());
  Require(qc.missing.empty(), "every file the QC names is written");
}

int WriteSeeds(const std::string& folder);

}  // namespace

KW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Images images = Split(data, size);
  if (images.mdl.empty()) return 0;
  LimitFileSize();
  const fs::path root(kw::fuzz::ScratchFolder());
  const fs::path in = root / "in", out = root / "out";
  Lay(images, in, out);

  kw::JobLog log;
  kw::test::RecordingPrompts prompts;
  kw::DecompileJobParams params{(in / "fuzz.mdl").string(), out.string(), images.options};
  params.budget = kFuzzBudget;
  // The job's own thread only: starting helpers for every input costs more than they save.
  params.threads = 1;
  const kw::DecompileJobResult result = kw::RunDecompileJob(params, log, prompts);

  const uint64_t written = CheckOutput(root, out);
  Require(written <= kFixedOutput + kOutputPerInputByte * size, "the output stays proportional");
  if (result.outputBudget > 0)
    Require(written <= uint64_t(result.outputBudget), "the output stays within the job's budget");
  CheckCreatedOnce(log.Snapshot(), out, result.Succeeded());
  CheckSmdNodes(out);
  CheckQc(out);
  if (!result.completed) {
    bool said = false;
    for (const auto& prompt : prompts.prompts) said |= !prompt.text.empty();
    Require(said, "a refused model says why");
  }
  return 0;
}

namespace {

using namespace kw::test;

// A few small models of the test model writer: meshes over levels of detail, flexes, the kinds
// of animation data, and a block file.
std::vector<ModelDescription> WrittenSeeds() {
  std::vector<ModelDescription> seeds;
  ModelDescription mesh;
  mesh.bones = {MdlBone{.name = "root"}, MdlBone{.name = "child", .parent = 0}};
  mesh.textures = {{"skin"}};
  MdlMesh quad;
  quad.vertices = {MakeVertex({0, 0, 0}), MakeVertex({1, 0, 0}),
                   MakeVertex({0, 1, 0}, {0, 0, 1}, 0, 1, {{0, 0.5f}, {1, 0.5f}}),
                   MakeVertex({1, 1, 0}, {0, 0, 1}, 1, 1, {{1, 1.0f}})};
  quad.triangles = {{0, 1, 2}, {1, 3, 2}};
  quad.flexes = {{.flexDesc = 0, .vertAnims = {{.index = 1, .delta = {1, 0, 0}}}}};
  mesh.flexDescs = {"open"};
  mesh.flexControllers = {{.name = "jaw"}};
  mesh.flexRules = {{.flex = 0, .ops = {{.op = kw::kFlexOpFetchController, .index = 0}}}};
  mesh.bodyParts = {
      MdlBodyPart{.name = "body", .models = {MdlModel{.name = "body", .meshes = {quad}}}}};
  seeds.push_back(mesh);

  ModelDescription v49 = mesh;
  v49.version = 49;
  MdlStripGroup group{.meshVertices = {0, 1, 2, 3}, .indices = {0, 1, 2, 1, 3, 2}};
  MdlLod full{.meshes = {MdlStripMesh{.groups = {group}}}};
  MdlLod shadow{.switchPoint = -1.0f, .meshes = {MdlStripMesh{.groups = {group}}}};
  v49.bodyParts[0].models[0].lods = {full, shadow};
  seeds.push_back(v49);

  ModelDescription anims;
  anims.bones = {MdlBone{.name = "root"}, MdlBone{.name = "child", .parent = 0}};
  anims.animBlockName = "models/fuzz.ani";
  MdlAxisStreams streams{StreamOf({1, 2, 3, 4}), std::nullopt, StreamOf({5, 5, 5, 5})};
  MdlAnimation walk{.name = "walk", .frameCount = 4};
  walk.data.bones = {
      MdlBoneAnim{.bone = 0, .rawRotation48 = PackQuat48(0.1f, 0.2f, 0.3f, false)},
      MdlBoneAnim{.bone = 1, .rotationStreams = streams, .positionStreams = streams}};
  MdlAnimation blocked{.name = "run", .frameCount = 21, .sectionFrames = 10};
  for (int32_t block : {1, 2, 2, 1})
    blocked.sections.push_back({block, {MdlBoneAnim{.bone = 1, .rotationStreams = streams}}});
  anims.animations = {walk, blocked};
  anims.sequences = {MdlSequence{.label = "walk", .events = {MdlEvent{.cycle = 0.5f, .name = "e"}}},
                     MdlSequence{.label = "run", .animations = {1}}};
  seeds.push_back(anims);

  // The big cases the budget has to hold: a frame count the data cannot back, and a blend grid
  // of 512 cells that all name one animation (small enough for the run's input limit).
  ModelDescription frames = anims;
  frames.animations[0].frameCount = 632720;
  seeds.push_back(frames);
  ModelDescription grid = anims;
  MdlSequence wide{.label = "wide", .blendCount = 512, .groupSize0 = 512};
  wide.animations.assign(512, 0);
  grid.sequences.push_back(wide);
  seeds.push_back(grid);
  return seeds;
}

std::string AsText(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The rest of an input that carries a collision file: its length, its bytes.
std::string CollisionPart(const std::string& phy) {
  std::string part;
  for (int b = 0; b < 4; ++b) part.push_back(char((phy.size() >> (8 * b)) & 0xFF));
  return part + phy;
}

int WriteSeeds(const std::string& folder) {
  int count = 0;
  for (const ModelDescription& d : WrittenSeeds()) {
    const ModelFileSet files = BuildModelFiles(d);
    const std::string seed =
        Header(count % 4, files.mdl.size(), files.vtx.size(), files.vvd.size()) +
        AsText(files.mdl) + AsText(files.vtx) + AsText(files.vvd) + AsText(files.ani);
    kw::fuzz::WriteSeed(folder, "written" + std::to_string(count++), seed);
  }
  // The first model with a collision file of two boxes on its two bones and a constraint.
  {
    const ModelFileSet files = BuildModelFiles(WrittenSeeds()[0]);
    PhyDescription phy;
    phy.solids = {PhySolid{.hulls = {BoxHull({-1, -1, -1}, {1, 1, 1}, 1)}},
                  PhySolid{.hulls = {BoxHull({0, 0, 0}, {2, 2, 2}, 2)}}};
    phy.text =
        "solid {\n\"index\" \"0\"\n\"name\" \"root\"\n\"mass\" \"5\"\n}\n"
        "solid {\n\"index\" \"1\"\n\"name\" \"child\"\n\"parent\" \"root\"\n"
        "\"mass\" \"2\"\n}\nragdollconstraint {\n\"parent\" \"0\"\n\"child\" \"1\"\n"
        "\"xmin\" \"-10\"\n\"xmax\" \"10\"\n}\n";
    const std::string seed =
        Header(kWithCollisionFile, files.mdl.size(), files.vtx.size(), files.vvd.size()) +
        AsText(files.mdl) + AsText(files.vtx) + AsText(files.vvd) +
        CollisionPart(AsText(BuildPhyImage(phy)));
    kw::fuzz::WriteSeed(folder, "written" + std::to_string(count++), seed);
  }
  // The model files of the small real models, without their meshes: the inputs stay under the
  // run's 4 KB limit (decompile.options), so that thousands run each second; the meshes come
  // from the written models.
  for (const char* model :
       {"v49_ratcord_with_source/ratcord", "v49_pipe_corner_static/pipe_corner"}) {
    const std::string mdl =
        kw::fuzz::ReadSourceFile(std::string("../shared/models/") + model + ".mdl");
    if (mdl.empty() || mdl.size() + kHeaderBytes > 4096) continue;
    kw::fuzz::WriteSeed(folder, "real" + std::to_string(count++),
                        Header(0, mdl.size(), 0, 0) + mdl);
  }
  return count;
}

}  // namespace

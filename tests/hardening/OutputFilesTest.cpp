// The decompile's output files against what may already be in the output folder: a link planted
// under an output name is replaced and its target left alone, and a job that fails part-way (a
// full disk, made here with RLIMIT_FSIZE in a child process) leaves the files of an earlier
// decompile whole and no temporary file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "decompiler/job/DecompileRun.h"
#include "modelcompile/CliRunner.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

// One bone and a strip of triangles: body.smd is several kilobytes, hollowcast.qc a few lines.
ModelDescription StripModel(int triangles) {
  ModelDescription d;
  d.bones = {MdlBone{.name = "root"}};
  d.textures = {{"skin"}};
  MdlMesh mesh;
  for (int i = 0; i < triangles + 2; ++i)
    mesh.vertices.push_back(
        MakeVertex({static_cast<float>(i), static_cast<float>(i % 2), 0}, {0, 0, 1}, 0.5f, 0.5f));
  for (int i = 0; i < triangles; ++i) {
    const auto at = static_cast<uint16_t>(i);
    mesh.triangles.push_back({at, static_cast<uint16_t>(at + 1), static_cast<uint16_t>(at + 2)});
  }
  d.bodyParts = {
      MdlBodyPart{.name = "body", .models = {MdlModel{.name = "body", .meshes = {mesh}}}}};
  return d;
}

TEST(OutputFiles, ALinkUnderAnOutputNameIsReplacedAndItsTargetKept) {
  for (const char* name : {"hollowcast.qc", "body.smd"}) {
    DecompileRun run(StripModel(8));
    ASSERT_TRUE(run.result.Succeeded()) << run.Log();
    const std::string written = run.File(name);
    const std::string victim = run.dir.Write("outside/victim.txt", "the person's own file\n");
    fs::remove(run.OutPath(name));
    fs::create_symlink(victim, run.OutPath(name));
    run.Run();
    EXPECT_TRUE(run.result.Succeeded()) << name << ": " << run.Log();
    EXPECT_EQ(ReadFile(victim), "the person's own file\n") << name;
    EXPECT_FALSE(fs::is_symlink(run.OutPath(name))) << name;
    EXPECT_EQ(run.File(name), written) << name;
  }
}

TEST(OutputFiles, TheQcCommandReplacesALinkUnderTheQcName) {
  const char* kilnworks = std::getenv("KW_KILNWORKS");
  if (!kilnworks || !fs::exists(kilnworks)) GTEST_SKIP() << "KW_KILNWORKS names no program";
  TempDir temp;
  const std::string reference = temp.Write("art/crate.smd", "version 1\n");
  const std::string project = temp.Write("crate.sc",
                                         "\"Model Compiler/Model File\" \"props/crate.mdl\"\r\n"
                                         "\"Model Compiler/Phy SMD Check\" \"1\"\r\n"
                                         "\"Model Compiler/Reference SMD\" \"" +
                                             reference + "\"\r\n");
  const std::string victim = temp.Write("outside/victim.txt", "the person's own file\n");
  const std::string qc = temp.File("art/crate.qc");
  fs::create_symlink(victim, qc);

  CliResult r = RunKilnworks(kilnworks, temp, {"qc", project});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(victim), "the person's own file\n");
  EXPECT_FALSE(fs::is_symlink(qc));
  EXPECT_NE(ReadFile(qc).find("$modelname \"props/crate.mdl\""), std::string::npos);
}

// Runs the decompile in a child process whose files may not grow past `limitBytes`, as on a
// disk that fills; the child's exit status says whether the job called itself a success.
int DecompileWithFileLimit(DecompileRun& run, rlim_t limitBytes) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of a kill
    rlimit limit{limitBytes, limitBytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    run.Run();
    _exit(run.result.Succeeded() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OutputFiles, AFullDiskLeavesTheEarlierDecompileWholeAndNoTemporary) {
  DecompileRun run(StripModel(200));
  ASSERT_TRUE(run.result.Succeeded()) << run.Log();
  const std::map<std::string, std::string> before = FolderFiles(run.out());
  ASSERT_GT(before.at("body.smd").size(), 8192u);
  ASSERT_LT(before.at("hollowcast.qc").size(), 4096u);

  EXPECT_EQ(DecompileWithFileLimit(run, 4096), 1) << "a write that failed passed for success";
  EXPECT_EQ(FolderFiles(run.out()), before);
}

}  // namespace
}  // namespace kw::test

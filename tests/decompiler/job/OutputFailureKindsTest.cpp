// What a decompile's output side refuses and why, as a caller sees it: an empty name, a name
// that holds a folder, a folder the QC cannot name, and bytes past the job's
// budget are refused (a rule declined them), never taken for damaged input or a failed write.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/Result.h"
#include "decompiler/job/QcPaths.h"
#include "decompiler/output/DecompileOutput.h"
#include "decompiler/output/OutputBudget.h"
#include "support/TempDir.h"

namespace kw::test {
namespace {

struct RefusalCase {
  const char* what;
  std::function<ErrorKind(DecompileOutput&)> attempt;
};

ErrorKind KindOf(const Status& status) {
  return status ? ErrorKind::Failed : status.kind();
}

template <typename T>
ErrorKind KindOf(const Result<T>& result) {
  return result ? ErrorKind::Failed : result.kind();
}

TEST(OutputFailureKinds, WhatTheOutputRefusesIsRefused) {
  const RefusalCase cases[] = {
      {"an empty name", [](DecompileOutput& out) { return KindOf(out.CreateOutputFile("")); }},
      {"a name with a folder part",
       [](DecompileOutput& out) { return KindOf(out.CreateOutputFile("sub/inner.smd")); }},
      {"a folder and name that leaves the folder",
       [](DecompileOutput& out) { return KindOf(out.CreateOutputFileInFolder("../x/y.smd")); }},
      {"more bytes than the budget holds",
       [](DecompileOutput& out) { return KindOf(FitsOutputBudget(out.Budget(), 2048)); }},
      {"a folder whose path holds a double quote",
       [](DecompileOutput& out) {
         return KindOf(QcFolderOf(out.Directory() + "/say \"cheese\""));
       }},
  };
  for (const RefusalCase& c : cases) {
    TempDir dir;
    JobLog log;
    DecompileOutput output(dir.str(), 1024, log);
    EXPECT_EQ(c.attempt(output), ErrorKind::Refused) << c.what;
  }
}

// A name that climbs out is made relative, not refused: the file lands inside.
TEST(OutputFailureKinds, ANameIsKeptInsideTheFolder) {
  TempDir dir;
  const std::string folder = dir.File("out");
  JobLog log;
  DecompileOutput output(folder, 1024, log);
  std::string written;
  Result<std::unique_ptr<TextWriter>> file = output.CreateOutputFile("../outside.smd", &written);
  ASSERT_TRUE(file) << file.error();
  EXPECT_EQ(written, "outside.smd");
  EXPECT_FALSE(std::filesystem::exists(dir.File("outside.smd")));
  EXPECT_TRUE(FitsOutputBudget(output.Budget(), 1024));
}

}  // namespace
}  // namespace kw::test

// Archives made by the real vpk.exe list, verify and extract byte for byte: the shared models and
// the corpus packed into a single .vpk, and into a multi-part _dir.vpk (1 MB parts for the
// models, so that they spread over several data files). Opt in: KILNWORKS_SDK names the folder
// of vpk.exe (run through wine), KILNWORKS_CORPUS the corpus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "archives/EntryGlob.h"
#include "archives/ExtractEntries.h"
#include "archives/OpenArchive.h"
#include "archives/VerifyArchive.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Every file under a folder by its relative path in lower case (vpk.exe stores them so), with
// its bytes' size.
std::map<std::string, fs::path> FilesByEntryPath(const fs::path& folder) {
  std::map<std::string, fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file())
      files[Lower(fs::relative(e.path(), folder).generic_string())] = e.path();
  return files;
}

bool SameBytes(const fs::path& a, const fs::path& b) {
  return fs::file_size(a) == fs::file_size(b) &&
         test::ReadFile(a.string()) == test::ReadFile(b.string());
}

struct Packing {
  const char* name;
  std::vector<std::string> options;  // before the folder
  const char* archiveSuffix;
  bool severalParts;
};

// Packs a copy of `source` with vpk.exe, then lists, verifies and extracts the archive and
// compares every entry with the file it was made from.
void PackAndCompare(const std::string& sdk, const fs::path& source, const Packing& packing) {
  test::TempDir dir;
  const fs::path copy = dir.path() / "pak01";
  fs::copy(source, copy, fs::copy_options::recursive);
  std::vector<std::string> args = packing.options;
  args.push_back(copy.string());
  const int status = test::RunProgram(sdk + "/vpk.exe", args, dir.File("vpk.log"));
  ASSERT_EQ(status, 0) << test::ReadFile(dir.File("vpk.log"));
  const std::string archivePath = dir.File(std::string("pak01") + packing.archiveSuffix);
  Result<Archive> archive = OpenArchive(archivePath);
  ASSERT_TRUE(archive.ok()) << archive.error();
  EXPECT_EQ(archive->format(), ArchiveFormat::Vpk2);

  const std::map<std::string, fs::path> files = FilesByEntryPath(copy);
  std::map<std::string, int64_t> listed;
  int parts = 0;
  for (const ArchiveEntry& e : archive->Entries()) {
    listed[e.path] = e.Size();
    parts = std::max(parts, e.part + 1);
  }
  ASSERT_EQ(listed.size(), files.size());
  for (const auto& [path, file] : files) {
    ASSERT_TRUE(listed.count(path)) << path;
    EXPECT_EQ(listed[path], static_cast<int64_t>(fs::file_size(file))) << path;
  }
  EXPECT_EQ(parts > 1, packing.severalParts) << parts << " data files";

  const VerifyReport report = VerifyArchive(*archive);
  EXPECT_TRUE(report.problems.empty()) << report.problems.front().message;
  EXPECT_GT(report.checked, static_cast<int>(files.size()));  // the directory's MD5 too

  const fs::path out = dir.path() / "out";
  fs::create_directories(out);
  const ExtractReport extracted =
      ExtractEntries(*archive, SelectEntries(archive->Entries(), {}).entries, out.string(),
                     [](const std::string& line) { ADD_FAILURE() << line; });
  EXPECT_EQ(extracted.written, static_cast<int>(files.size()));
  for (const auto& [path, file] : files) EXPECT_TRUE(SameBytes(out / path, file)) << path;
}

const char* Sdk() {
  const char* sdk = std::getenv("KILNWORKS_SDK");
  return sdk && *sdk && fs::exists(std::string(sdk) + "/vpk.exe") ? sdk : nullptr;
}

const Packing kPackings[] = {
    {"Single", {}, ".vpk", false},
    {"MultiPart", {"-M", "-c", "1"}, "_dir.vpk", true},
};

TEST(RealVpk, SharedModelsPackedByVpkExeReadBack) {
  const char* sdk = Sdk();
  if (!sdk)
    GTEST_SKIP() << "KILNWORKS_SDK is not set (or holds no vpk.exe): the real vpk.exe is needed";
  const char* models = std::getenv("KW_SHARED_MODELS");
  if (!models || !fs::is_directory(models))
    GTEST_SKIP() << "KW_SHARED_MODELS names no folder: the shared models are needed";
  for (const Packing& packing : kPackings) {
    SCOPED_TRACE(packing.name);
    PackAndCompare(sdk, models, packing);
  }
}

// vpk.exe keeps the first bytes of a file in the directory when a control file asks for it
// ("preloadsize"); a file no longer than that is all preload.
TEST(RealVpk, PreloadBytesAskedOfVpkExeReadBack) {
  const char* sdk = Sdk();
  if (!sdk)
    GTEST_SKIP() << "KILNWORKS_SDK is not set (or holds no vpk.exe): the real vpk.exe is needed";
  const char* models = std::getenv("KW_SHARED_MODELS");
  if (!models || !fs::is_directory(models))
    GTEST_SKIP() << "KW_SHARED_MODELS names no folder: the shared models are needed";
  test::TempDir dir;
  std::string control;
  std::map<std::string, std::pair<fs::path, int64_t>> expected;  // entry -> file, preload
  const int64_t preloads[] = {0, 16, 1000, 65535};
  int n = 0;
  for (const auto& [path, file] : FilesByEntryPath(models)) {
    const int64_t asked = preloads[n++ % 4];
    control.append("\"").append(file.string()).append("\"\n{\n\t\"destpath\" \"").append(path);
    control.append("\"\n\t\"preloadsize\" \"").append(std::to_string(asked)).append("\"\n}\n");
    expected[path] = {file, std::min<int64_t>(asked, static_cast<int64_t>(fs::file_size(file)))};
  }
  const std::string controlFile = dir.Write("control.txt", control);
  const std::string archivePath = dir.File("pre_dir.vpk");
  const int status = test::RunProgram(std::string(sdk) + "/vpk.exe",
                                      {"-M", "k", archivePath, controlFile}, dir.File("vpk.log"));
  ASSERT_EQ(status, 0) << test::ReadFile(dir.File("vpk.log"));
  Result<Archive> archive = OpenArchive(archivePath);
  ASSERT_TRUE(archive.ok()) << archive.error();
  ASSERT_EQ(archive->Entries().size(), expected.size());
  for (const ArchiveEntry& entry : archive->Entries()) {
    ASSERT_TRUE(expected.count(entry.path)) << entry.path;
    const auto& [file, preload] = expected[entry.path];
    EXPECT_EQ(entry.preloadSize, preload) << entry.path;
    Result<std::vector<uint8_t>> bytes = archive->Read(entry);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), test::ReadFile(file.string()))
        << entry.path;
  }
  EXPECT_TRUE(VerifyArchive(*archive).problems.empty());
}

TEST(RealVpk, CorpusPackedByVpkExeReadsBack) {
  const char* sdk = Sdk();
  if (!sdk)
    GTEST_SKIP() << "KILNWORKS_SDK is not set (or holds no vpk.exe): the real vpk.exe is needed";
  const char* corpus = std::getenv("KILNWORKS_CORPUS");
  if (!corpus || !fs::is_directory(corpus))
    GTEST_SKIP() << "KILNWORKS_CORPUS is not set: the corpus of real models is needed";
  // vpk.exe (a 32-bit program) cannot build one file of the whole corpus, some 500 MB: it packs
  // each folder of the corpus under 150 MB into one file, and the whole into 200 MB parts (its
  // default), which makes several.
  for (const auto& folder : fs::directory_iterator(corpus)) {
    if (!folder.is_directory()) continue;
    uintmax_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder.path()))
      if (e.is_regular_file()) bytes += e.file_size();
    if (bytes >= (150u << 20)) continue;
    SCOPED_TRACE("Single " + folder.path().filename().string());
    PackAndCompare(sdk, folder.path(), {"Single", {}, ".vpk", false});
  }
  SCOPED_TRACE("MultiPart");
  PackAndCompare(sdk, corpus, {"MultiPart", {"-M"}, "_dir.vpk", true});
}

}  // namespace
}  // namespace kw

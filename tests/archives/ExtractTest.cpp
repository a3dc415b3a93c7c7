// Extraction from archive files on the disk: entries written byte for byte with their paths;
// hostile names refused and nothing written outside the output folder; nothing written through
// a link planted in it; a damaged entry leaves no file, not even a temporary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "archives/EntryGlob.h"
#include "archives/ExtractEntries.h"
#include "archives/OpenArchive.h"
#include "archives/writer/TestArchiveWriter.h"
#include "support/TempDir.h"

namespace kw {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::TestEntry;

// Writes a VPK as name_dir.vpk + name_NNN.vpk (multi-part) or name.vpk into the folder.
std::string WriteVpk(const TempDir& dir, const std::string& name,
                     const std::vector<TestEntry>& entries) {
  const test::TestVpk vpk = test::MakeTestVpk(entries);
  if (vpk.parts.empty()) return dir.Write(name + ".vpk", vpk.directory);
  for (size_t p = 0; p < vpk.parts.size(); ++p) {
    const std::string number = std::to_string(p);
    dir.Write(name + "_" + std::string(3 - number.size(), '0') + number + ".vpk", vpk.parts[p]);
  }
  return dir.Write(name + "_dir.vpk", vpk.directory);
}

// Every file under a folder, relative, with '/'.
std::set<std::string> FilesUnder(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (!e.is_directory()) files.insert(fs::relative(e.path(), folder).generic_string());
  return files;
}

struct ExtractRun {
  ExtractReport report;
  std::vector<std::string> lines;
};

ExtractRun Extract(const std::string& archivePath, const std::string& out,
                   const std::vector<std::string>& patterns = {}, unsigned threads = 0) {
  ExtractRun run;
  Result<Archive> archive = OpenArchive(archivePath);
  EXPECT_TRUE(archive.ok()) << archive.error();
  if (!archive) return run;
  fs::create_directories(out);
  const EntrySelection selection = SelectEntries(archive->Entries(), patterns);
  run.report = ExtractEntries(
      *archive, selection.entries, out,
      [&run](const std::string& line) { run.lines.push_back(line); }, threads);
  return run;
}

TEST(Extract, WritesEveryEntryByteForByteFromEveryPart) {
  TempDir dir;
  const std::vector<TestEntry> entries = {
      {"models/props_c17/oildrum001.mdl", std::string(5000, 'm'), 0, 0},
      {"models/props_c17/oildrum001.vvd", std::string(3 << 20, 'v'), 0, 1},
      {"materials/crate.vmt", "\"LightmappedGeneric\" {}", 6, -1},
      {"readme", "root", 0, 1},
      {"empty.txt", "", 0, 0},
  };
  const std::string archive = WriteVpk(dir, "pak01", entries);
  const ExtractRun run = Extract(archive, dir.File("out"));
  EXPECT_TRUE(run.lines.empty()) << run.lines.front();
  EXPECT_EQ(run.report.written, 5);
  for (const TestEntry& e : entries)
    EXPECT_EQ(test::ReadFile(dir.File("out/" + e.path)), e.data) << e.path;
  EXPECT_EQ(FilesUnder(dir.File("out")).size(), entries.size());

  // A pattern takes only its entries.
  const ExtractRun some = Extract(archive, dir.File("some"), {"MODELS/**/*.mdl"});
  EXPECT_EQ(FilesUnder(dir.File("some")),
            (std::set<std::string>{"models/props_c17/oildrum001.mdl"}));
  EXPECT_EQ(some.report.written, 1);
}

TEST(Extract, RefusesHostileNamesAndWritesNothingOutsideTheOutputFolder) {
  TempDir dir;
  const std::string outside = dir.File("outside.txt");
  const std::vector<TestEntry> entries = {
      {"../escape.txt", "x"},
      {"models/../../escape2.txt", "x"},
      {outside, "x"},  // absolute
      {"C:/drive.txt", "x"},
      {"models\\..\\..\\backslash.txt", "x"},
      {"models/A.mdl", "upper"},
      {"models/a.mdl", "lower"},
      {"models/nul.txt", "x"},
      {"aux/inner.txt", "x"},
      {"ok/good.txt", "good"},
  };
  const ExtractRun run = Extract(WriteVpk(dir, "hostile", entries), dir.File("out"));
  EXPECT_EQ(run.report.written, 1);
  EXPECT_EQ(run.report.refused, 9);
  EXPECT_EQ(run.lines.size(), 9u);
  for (const TestEntry& e : entries) {
    if (e.path == "ok/good.txt") continue;
    bool named = false;
    for (const std::string& line : run.lines) named |= line.find(e.path) != std::string::npos;
    EXPECT_TRUE(named) << e.path;
  }
  EXPECT_EQ(FilesUnder(dir.File("out")), (std::set<std::string>{"ok/good.txt"}));
  // The scratch folder holds the archive and the output folder, nothing else.
  EXPECT_EQ(FilesUnder(dir.path()), (std::set<std::string>{"hostile.vpk", "out/ok/good.txt"}));
}

TEST(Extract, WritesNothingThroughAPlantedLink) {
#ifdef _WIN32
  GTEST_SKIP() << "links cannot be made here (mingw's create_symlink is not implemented)";
#endif
  TempDir dir;
  fs::create_directories(dir.File("elsewhere"));
  fs::create_directories(dir.File("out"));
  fs::create_directory_symlink(dir.File("elsewhere"), dir.File("out/models"));
  dir.Write("target.txt", "keep");
  fs::create_symlink(dir.File("target.txt"), dir.File("out/a.txt"));
  const std::vector<TestEntry> entries = {{"models/a.mdl", "model"}, {"a.txt", "entry"}};
  const ExtractRun run = Extract(WriteVpk(dir, "links", entries), dir.File("out"));
  EXPECT_EQ(run.report.refused, 1);
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_NE(run.lines[0].find("models/a.mdl"), std::string::npos) << run.lines[0];
  EXPECT_TRUE(fs::is_empty(dir.File("elsewhere")));
  // The link under a file's own name is replaced by the file; what it pointed at is untouched.
  EXPECT_EQ(test::ReadFile(dir.File("target.txt")), "keep");
  EXPECT_FALSE(fs::is_symlink(dir.File("out/a.txt")));
  EXPECT_EQ(test::ReadFile(dir.File("out/a.txt")), "entry");
}

TEST(Extract, DamagedOrMissingDataLeavesNoFile) {
  TempDir dir;
  const std::vector<TestEntry> entries = {
      {"bad/crc.mdl", std::string(2 << 20, 'c'), 0, 0, true},
      {"lost/part.mdl", "in part 1", 0, 1},
      {"good/a.mdl", "fine", 0, 0},
  };
  const std::string archive = WriteVpk(dir, "damaged", entries);
  fs::remove(dir.File("damaged_001.vpk"));
  dir.Write("out/bad/crc.mdl", "the earlier file");
  const ExtractRun run = Extract(archive, dir.File("out"));
  EXPECT_EQ(run.report.written, 1);
  EXPECT_EQ(run.report.failed, 2);
  EXPECT_EQ(FilesUnder(dir.File("out")),
            (std::set<std::string>{"bad/crc.mdl", "good/a.mdl"}));  // no temporary left
  EXPECT_EQ(test::ReadFile(dir.File("out/bad/crc.mdl")), "the earlier file");
}

// What stands in the output folder already is not made into something else: a file where an
// entry needs a folder, a folder where an entry is a file.
TEST(Extract, WhatStandsInTheWayFailsTheEntryAndStays) {
  TempDir dir;
  dir.Write("out/models", "a file");
  fs::create_directories(dir.File("out/b.txt/inside"));
  const ExtractRun run =
      Extract(WriteVpk(dir, "inway", {{"models/a.mdl", "m"}, {"b.txt", "b"}, {"c.txt", "c"}}),
              dir.File("out"));
  EXPECT_EQ(run.report.written, 1);
  EXPECT_EQ(run.report.failed, 2);
  ASSERT_EQ(run.lines.size(), 2u);
  EXPECT_EQ(test::ReadFile(dir.File("out/models")), "a file");
  EXPECT_TRUE(fs::is_directory(dir.File("out/b.txt/inside")));
  EXPECT_EQ(test::ReadFile(dir.File("out/c.txt")), "c");
}

// Threads change nothing but the speed: the same files, bytes and messages in the same order.
TEST(Extract, ThreadsWriteWhatOneThreadWrites) {
  TempDir dir;
  std::vector<TestEntry> entries;
  for (int i = 0; i < 400; ++i) {
    TestEntry e;
    e.path = "models/f" + std::to_string(i % 13) + "/e" + std::to_string(i) + ".mdl";
    e.data = std::string(static_cast<size_t>(i * 37 % 5000), static_cast<char>('a' + i % 26));
    e.part = i % 3 - 1;
    e.wrongCrc = i % 50 == 7;
    if (i % 61 == 5) e.path = "../up" + std::to_string(i);
    entries.push_back(std::move(e));
  }
  const std::string archive = WriteVpk(dir, "many", entries);
  const ExtractRun one = Extract(archive, dir.File("one"), {}, 1);
  const ExtractRun eight = Extract(archive, dir.File("eight"), {}, 8);
  EXPECT_EQ(one.lines, eight.lines);
  EXPECT_EQ(one.report.written, eight.report.written);
  EXPECT_EQ(one.report.failed, 8);
  EXPECT_EQ(one.report.refused, 7);
  const std::set<std::string> files = FilesUnder(dir.File("one"));
  EXPECT_EQ(files.size(), 385u);
  ASSERT_EQ(files, FilesUnder(dir.File("eight")));
  for (const std::string& f : files)
    EXPECT_EQ(test::ReadFile(dir.File("one/" + f)), test::ReadFile(dir.File("eight/" + f))) << f;
}

TEST(Extract, OpenArchiveTellsTheKindsApart) {
  TempDir dir;
  const std::string gma = dir.Write("addon.gma", test::MakeTestGma({{"lua/a.lua", "print(1)"}}));
  Result<Archive> addon = OpenArchive(gma);
  ASSERT_TRUE(addon.ok()) << addon.error();
  EXPECT_EQ(addon->format(), ArchiveFormat::Gma);
  WriteVpk(dir, "pak01", {{"a.txt", "x", 0, 0}});
  Result<Archive> dataFile = OpenArchive(dir.File("pak01_000.vpk"));
  EXPECT_EQ(dataFile.kind(), ErrorKind::Refused) << dataFile.error();
  EXPECT_EQ(OpenArchive(dir.File("none_dir.vpk")).kind(), ErrorKind::NotFound);
  EXPECT_EQ(OpenArchive(dir.Write("text.vpk", "plain text")).kind(), ErrorKind::Damaged);
  EXPECT_EQ(PartPathOf("x/pak01_dir.vpk", 12), "x/pak01_012.vpk");
  EXPECT_EQ(PartPathOf("x/pak01.vpk", 0), "");
}

}  // namespace
}  // namespace kw

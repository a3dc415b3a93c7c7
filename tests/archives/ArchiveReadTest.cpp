// Archives of every layout read back entry for entry: VPK 1 and 2, in one file and over numbered
// data files, with preload bytes (and an entry that is all preload), and GMA; the entries found
// by path in any case, read whole, streamed, opened for random access, and every checksum
// verified.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archives/Archive.h"
#include "archives/GmaReader.h"
#include "archives/VerifyArchive.h"
#include "archives/VpkReader.h"
#include "archives/writer/TestArchiveWriter.h"

namespace kw {
namespace {

using test::TestEntry;

std::shared_ptr<ByteSource> Memory(const std::string& bytes, const std::string& name) {
  return std::make_shared<MemorySource>(std::vector<uint8_t>(bytes.begin(), bytes.end()), name);
}

// A VPK of memory sources: the directory and its parts.
Result<Archive> ReadTestVpk(const test::TestVpk& vpk) {
  PartOpener parts = [vpk](int part) -> Result<std::shared_ptr<ByteSource>> {
    if (part < 0 || static_cast<size_t>(part) >= vpk.parts.size())
      return Fail(ErrorKind::NotFound, "no data file " + std::to_string(part));
    return Memory(vpk.parts[static_cast<size_t>(part)], "test_" + std::to_string(part) + ".vpk");
  };
  return ReadVpk(Memory(vpk.directory, "test_dir.vpk"), parts);
}

std::string Pattern(size_t size, char seed) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(seed + static_cast<char>(i * 7));
  return s;
}

std::vector<TestEntry> SampleEntries(bool multiPart) {
  return {
      {"models/props_c17/oildrum001.mdl", Pattern(3000, 'a'), 0, multiPart ? 0 : -1},
      {"models/props_c17/oildrum001.vvd", Pattern(2500000, 'b'), 0, multiPart ? 1 : -1},
      {"materials/models/crate.vmt", "\"VertexLitGeneric\" {}", 8, multiPart ? 1 : -1},
      {"readme", "no extension, root folder", 0, -1},
      {"scripts/all_preload.txt", "kept in the tree", 16, -1},
      {"empty.txt", "", 0, multiPart ? 0 : -1},
  };
}

struct Layout {
  const char* name;
  int version;  // 0 for GMA
  bool multiPart;
};

class ArchiveLayouts : public testing::TestWithParam<Layout> {};

TEST_P(ArchiveLayouts, EveryEntryReadsBackWhatWasStored) {
  const Layout layout = GetParam();
  std::vector<TestEntry> entries = SampleEntries(layout.multiPart);
  if (layout.version == 0)
    for (TestEntry& e : entries) e.preload = 0;  // a GMA has none
  Result<Archive> archive = layout.version == 0
                                ? ReadGma(Memory(test::MakeTestGma(entries), "test.gma"))
                                : ReadTestVpk(test::MakeTestVpk(entries, layout.version));
  ASSERT_TRUE(archive.ok()) << archive.error();
  ASSERT_EQ(archive->Entries().size(), entries.size());
  for (const TestEntry& expected : entries) {
    std::string upper = expected.path;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const ArchiveEntry* entry = archive->Find(upper);
    ASSERT_NE(entry, nullptr) << expected.path;
    EXPECT_EQ(entry->path, expected.path);
    EXPECT_EQ(entry->Size(), static_cast<int64_t>(expected.data.size())) << expected.path;
    EXPECT_EQ(entry->preloadSize, static_cast<int64_t>(expected.preload)) << expected.path;
    EXPECT_EQ(entry->part, expected.part) << expected.path;

    Result<std::vector<uint8_t>> whole = archive->Read(*entry);
    ASSERT_TRUE(whole.ok()) << whole.error();
    EXPECT_EQ(std::string(whole->begin(), whole->end()), expected.data) << expected.path;

    std::string streamed;
    size_t pieces = 0;
    Status s = archive->Stream(*entry, [&](std::span<const uint8_t> bytes) {
      streamed.append(bytes.begin(), bytes.end());
      ++pieces;
      return Ok();
    });
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ(streamed, expected.data) << expected.path;
    EXPECT_EQ(pieces, (expected.data.size() + (1u << 20) - 1) >> 20) << expected.path;

    // A range across the preload and the data, read through the entry's own source.
    Result<std::unique_ptr<ByteSource>> source = archive->Open(*entry);
    ASSERT_TRUE(source.ok()) << source.error();
    if (expected.data.size() >= 12) {
      std::vector<uint8_t> middle(10);
      ASSERT_TRUE((*source)->ReadAt(2, middle).ok());
      EXPECT_EQ(std::string(middle.begin(), middle.end()), expected.data.substr(2, 10));
    }
    std::vector<uint8_t> past(2);
    EXPECT_FALSE((*source)->ReadAt((*source)->Size() - 1, past).ok()) << expected.path;
  }
  EXPECT_EQ(archive->Find("models/props_c17/missing.mdl"), nullptr);
  EXPECT_EQ(archive->Read("models/props_c17/missing.mdl").kind(), ErrorKind::NotFound);
  Result<std::vector<uint8_t>> byPath = archive->Read("Models\\Props_C17\\OilDrum001.MDL");
  ASSERT_TRUE(byPath.ok()) << byPath.error();
  EXPECT_EQ(std::string(byPath->begin(), byPath->end()), entries[0].data);
  const VerifyReport report = VerifyArchive(*archive);
  EXPECT_TRUE(report.problems.empty()) << report.problems.front().message;
  // Every entry's CRC, plus the archive's own digests where the layout has them.
  const size_t parts = layout.multiPart ? 2 : 0;
  const size_t extra = layout.version == 2 ? parts + 1 + 1 : layout.version == 0 ? 1 : 0;
  EXPECT_EQ(report.checked, static_cast<int>(entries.size() + extra));
}

INSTANTIATE_TEST_SUITE_P(Archives, ArchiveLayouts,
                         testing::Values(Layout{"Vpk1Single", 1, false},
                                         Layout{"Vpk1MultiPart", 1, true},
                                         Layout{"Vpk2Single", 2, false},
                                         Layout{"Vpk2MultiPart", 2, true}, Layout{"Gma", 0, false}),
                         [](const testing::TestParamInfo<Layout>& param) {
                           return param.param.name;
                         });

TEST(ArchiveRead, GmaWithoutWholeCrcReadsAndVerifiesItsEntries) {
  const std::vector<TestEntry> entries = {{"lua/autorun/a.lua", "print(1)"}};
  Result<Archive> archive = ReadGma(Memory(test::MakeTestGma(entries, false), "test.gma"));
  ASSERT_TRUE(archive.ok()) << archive.error();
  EXPECT_FALSE(archive->digests().wholeCrc.has_value());
  EXPECT_TRUE(VerifyArchive(*archive).problems.empty());
}

TEST(ArchiveRead, GmaIndexLongerThanTheFirstReadIsReadWhole) {
  std::vector<TestEntry> entries;
  for (int i = 0; i < 3000; ++i)
    entries.push_back({"materials/a_rather_long_folder_name/texture_" + std::to_string(i) + ".vtf",
                       std::to_string(i)});
  Result<Archive> archive = ReadGma(Memory(test::MakeTestGma(entries), "big.gma"));
  ASSERT_TRUE(archive.ok()) << archive.error();
  ASSERT_EQ(archive->Entries().size(), entries.size());
  Result<std::vector<uint8_t>> last = archive->Read(archive->Entries().back());
  ASSERT_TRUE(last.ok()) << last.error();
  EXPECT_EQ(std::string(last->begin(), last->end()), "2999");
}

}  // namespace
}  // namespace kw

// Damaged archives give an error of the right kind at the right time: a cut or altered directory
// when it is opened, a damaged entry when it is read, a damaged data range when it is verified;
// and never a read outside the bytes there are.
#include <gtest/gtest.h>

#include <functional>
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
using test::TestVpk;

std::shared_ptr<ByteSource> Memory(const std::string& bytes, const std::string& name) {
  return std::make_shared<MemorySource>(std::vector<uint8_t>(bytes.begin(), bytes.end()), name);
}

struct Made {
  TestVpk vpk;
  bool gma = false;
};

Result<Archive> Read(const Made& made) {
  if (made.gma) return ReadGma(Memory(made.vpk.directory, "test.gma"));
  const std::vector<std::string> parts = made.vpk.parts;
  PartOpener opener = [parts](int part) -> Result<std::shared_ptr<ByteSource>> {
    if (part < 0 || static_cast<size_t>(part) >= parts.size())
      return Fail(ErrorKind::NotFound, "test_" + std::to_string(part) + ".vpk is not there");
    return Memory(parts[static_cast<size_t>(part)], "test_" + std::to_string(part) + ".vpk");
  };
  return ReadVpk(Memory(made.vpk.directory, "test_dir.vpk"), opener);
}

const std::vector<TestEntry> kEntries = {
    {"models/a.mdl", std::string(400, 'a'), 0, -1},
    {"models/b.vvd", std::string(900, 'b'), 4, 0},
};

Made Vpk(int version, std::vector<TestEntry> entries = kEntries) {
  return {test::MakeTestVpk(entries, version), false};
}

// The tree starts after the header (12 or 28 bytes).
size_t TreeStart(int version) {
  return version == 1 ? 12 : 28;
}

enum class Stage { Open, Read, Verify };

struct DamageCase {
  const char* name;
  std::function<Made()> make;
  Stage stage;
  ErrorKind kind;
};

const DamageCase kCases[] = {
    {"TreeCutShort",
     [] {
       Made m = Vpk(2);
       m.vpk.directory.resize(TreeStart(2) + 20);
       return m;
     },
     Stage::Open, ErrorKind::Damaged},
    {"HeaderCutShort",
     [] {
       Made m = Vpk(2);
       m.vpk.directory.resize(20);
       return m;
     },
     Stage::Open, ErrorKind::Damaged},
    {"DataSectionCutShort",
     [] {
       Made m = Vpk(2);
       m.vpk.directory.resize(m.vpk.directory.size() - 60);
       return m;
     },
     Stage::Open, ErrorKind::Damaged},
    {"Version1DataCutShort",
     [] {
       Made m = Vpk(1);
       m.vpk.directory.resize(m.vpk.directory.size() - 10);
       return m;
     },
     Stage::Open, ErrorKind::Damaged},
    {"TreeAlteredUnderItsMd5",
     [] {
       Made m = Vpk(2);
       m.vpk.directory[TreeStart(2) + 1] ^= 0x20;
       return m;
     },
     Stage::Open, ErrorKind::Damaged},
    {"EntryRecordWithoutItsMarker",
     [] {
       Made m = Vpk(1);
       const size_t marker = m.vpk.directory.find("\xff\xff");
       m.vpk.directory[marker] = 0;
       return m;
     },
     Stage::Open, ErrorKind::Damaged},
    {"TreeWithoutItsLastTerminator",
     [] {
       Made m = Vpk(1, {{"a.txt", "x"}});
       // The tree's size shrinks by one: its last empty string is gone.
       std::string& d = m.vpk.directory;
       const uint32_t tree = static_cast<uint32_t>(d.size() - 12 - 1 - 1);
       std::memcpy(d.data() + 8, &tree, 4);
       d.erase(d.size() - 2, 1);
       return m;
     },
     Stage::Open, ErrorKind::Damaged},
    {"PreloadPastTheTree",
     [] {
       Made m = Vpk(1, {{"a.txt", "xy", 2}});
       const size_t record = m.vpk.directory.find("a") + 2;
       m.vpk.directory[record + 4] = '\x40';  // 64 preload bytes
       return m;
     },
     Stage::Open, ErrorKind::Damaged},
    {"NoSignature",
     [] {
       Made m = Vpk(2);
       m.vpk.directory[0] = 'X';
       return m;
     },
     Stage::Open, ErrorKind::Damaged},
    {"UnknownVersion",
     [] {
       Made m = Vpk(2);
       m.vpk.directory[4] = 3;
       return m;
     },
     Stage::Open, ErrorKind::Refused},
    {"CrcMismatch",
     [] {
       return Vpk(2, {{"models/a.mdl", "abc", 0, -1, true}});
     },
     Stage::Read, ErrorKind::Damaged},
    {"MissingDataFile",
     [] {
       Made m = Vpk(2);
       m.vpk.parts.clear();
       return m;
     },
     Stage::Read, ErrorKind::Companion},
    {"DataFileCutShort",
     [] {
       Made m = Vpk(2);
       m.vpk.parts[0].resize(100);
       return m;
     },
     Stage::Read, ErrorKind::Damaged},
    {"DataFileAlteredUnderItsMd5",
     [] {
       // Data aligned on 8 bytes: the two bytes after b.bin belong to no entry.
       Made m{
           test::MakeTestVpk({{"b.bin", "0123456789", 0, 0}, {"c.bin", "abc", 0, 0}}, 2, true, 8),
           false};
       m.vpk.parts[0][11] ^= 1;
       return m;
     },
     Stage::Verify, ErrorKind::Damaged},
    {"GmaCutShort",
     [] {
       Made m{{test::MakeTestGma(kEntries), {}}, true};
       m.vpk.directory.resize(m.vpk.directory.size() - 100);
       return m;
     },
     Stage::Open, ErrorKind::Damaged},
    {"GmaIndexCutShort",
     [] {
       Made m{{test::MakeTestGma(kEntries), {}}, true};
       m.vpk.directory.resize(60);
       return m;
     },
     Stage::Open, ErrorKind::Damaged},
    {"GmaFileCrcMismatch",
     [] {
       return Made{{test::MakeTestGma({{"a.lua", "x", 0, -1, true}}), {}}, true};
     },
     Stage::Read, ErrorKind::Damaged},
    {"GmaSizeBeyondTheAddon",
     [] {
       Made m{{test::MakeTestGma({{"a.lua", "x"}}), {}}, true};
       const size_t size = m.vpk.directory.find("a.lua") + 6;
       m.vpk.directory[size + 5] = 1;  // 2^40 bytes
       return m;
     },
     Stage::Open, ErrorKind::Damaged},
    {"GmaWholeCrcMismatch",
     [] {
       Made m{{test::MakeTestGma({{"a.lua", "x"}}), {}}, true};
       m.vpk.directory[10] ^= 1;  // in the Steam id: no file covers it
       return m;
     },
     Stage::Verify, ErrorKind::Damaged},
};

class DamagedArchive : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedArchive, FailsWithItsKindWhereTheDamageIsFirstSeen) {
  const DamageCase& c = GetParam();
  Result<Archive> archive = Read(c.make());
  if (c.stage == Stage::Open) {
    ASSERT_FALSE(archive.ok());
    EXPECT_EQ(archive.kind(), c.kind) << archive.error();
    EXPECT_NE(archive.error().find("test"), std::string::npos) << archive.error();
    return;
  }
  ASSERT_TRUE(archive.ok()) << archive.error();
  const VerifyReport report = VerifyArchive(*archive);
  ASSERT_FALSE(report.problems.empty());
  EXPECT_EQ(report.problems.front().kind, c.kind) << report.problems.front().message;
  bool someEntryFails = false;
  for (const ArchiveEntry& entry : archive->Entries()) {
    Result<std::vector<uint8_t>> read = archive->Read(entry);
    if (read.ok()) continue;
    someEntryFails = true;
    EXPECT_EQ(read.kind(), c.kind) << read.error();
    EXPECT_NE(read.error().find(entry.path), std::string::npos) << read.error();
  }
  EXPECT_EQ(someEntryFails, c.stage == Stage::Read);
}

INSTANTIATE_TEST_SUITE_P(Archives, DamagedArchive, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DamageCase>& param) {
                           return std::string(param.param.name);
                         });

// Every prefix of a small archive opens or fails cleanly; none reads outside its bytes.
TEST(DamagedArchiveCuts, EveryPrefixOpensOrFailsCleanly) {
  const std::string vpk = test::MakeTestVpk(kEntries, 2).directory;
  const std::string gma = test::MakeTestGma(kEntries);
  int opened = 0;
  for (size_t n = 0; n < vpk.size(); ++n) opened += Read({{vpk.substr(0, n), {}}, false}).ok();
  for (size_t n = 0; n < gma.size(); ++n) opened += Read({{gma.substr(0, n), {}}, true}).ok();
  // Only the GMA without its trailing CRC (or parts of it) still holds every file.
  EXPECT_EQ(opened, 4);
}

}  // namespace
}  // namespace kw

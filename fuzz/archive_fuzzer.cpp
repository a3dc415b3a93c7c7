// Fuzz target: the archive readers (ReadVpk, ReadGma) on arbitrary bytes, then every entry read
// whole, streamed and through its own ByteSource, every checksum verified, and the entries
// extracted into a scratch folder. Besides crashes it checks that the three reads of an entry
// agree (all fail or all give the same bytes, as many as the entry's size), and that extraction
// writes exactly the files it counts, each under the output folder with a name the rules allow.
//
// Input: byte 0 picks the reader (odd: GMA); for a VPK, bytes 1-4 are the length of the
// directory file and the rest is data file 0.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "archives/EntryNames.h"
#include "archives/ExtractEntries.h"
#include "archives/GmaReader.h"
#include "archives/VerifyArchive.h"
#include "archives/VpkReader.h"
#include "archives/writer/TestArchiveWriter.h"

namespace {

namespace fs = std::filesystem;
using kw::fuzz::Require;

// Extraction touches the disk: a few entries are enough to reach every rule.
constexpr size_t kMaxExtracted = 32;

std::shared_ptr<kw::ByteSource> Memory(const uint8_t* data, size_t size, const char* name) {
  return std::make_shared<kw::MemorySource>(std::vector<uint8_t>(data, data + size), name);
}

std::string Input(bool gma, const std::string& directory, const std::string& part = {}) {
  std::string input(1, gma ? '\1' : '\0');
  if (!gma) {
    const auto length = static_cast<uint32_t>(directory.size());
    input.append(reinterpret_cast<const char*>(&length), 4);
  }
  return input + directory + part;
}

int WriteSeeds(const std::string& folder) {
  using kw::test::TestEntry;
  const std::vector<TestEntry> entries = {
      {"models/a.mdl", "IDST0123456789", 4, -1},
      {"models/sub/b.vvd", "IDSV", 0, 0},
      {"../x.txt", "x", 0, -1},
      {"Models/A.mdl", "twin", 0, 0},
  };
  const kw::test::TestVpk v2 = kw::test::MakeTestVpk(entries, 2);
  const kw::test::TestVpk v1 = kw::test::MakeTestVpk(entries, 1);
  kw::fuzz::WriteSeed(folder, "vpk2", Input(false, v2.directory, v2.parts[0]));
  kw::fuzz::WriteSeed(folder, "vpk1", Input(false, v1.directory, v1.parts[0]));
  kw::fuzz::WriteSeed(folder, "gma", Input(true, kw::test::MakeTestGma(entries)));
  return 3;
}

// The entry read three ways; they must agree.
void CheckReads(const kw::Archive& archive, const kw::ArchiveEntry& entry) {
  kw::Result<std::vector<uint8_t>> whole = archive.Read(entry);
  std::vector<uint8_t> streamed;
  kw::Status stream = archive.Stream(entry, [&streamed](std::span<const uint8_t> bytes) {
    streamed.insert(streamed.end(), bytes.begin(), bytes.end());
    return kw::Ok();
  });
  Require(whole.ok() == stream.ok(), "a whole read and a stream of an entry disagree");
  if (!whole) return;
  Require(static_cast<int64_t>(whole->size()) == entry.Size(), "an entry read is not its size");
  Require(*whole == streamed, "a stream gives other bytes than a whole read");
  kw::Result<std::unique_ptr<kw::ByteSource>> source = archive.Open(entry);
  Require(source.ok(), "an entry that reads does not open");
  std::vector<uint8_t> again(whole->size());
  Require((*source)->ReadAt(0, again).ok() && again == *whole,
          "an entry's own source gives other bytes than a whole read");
}

void CheckExtraction(const kw::Archive& archive) {
  const fs::path out = fs::path(kw::fuzz::ScratchFolder()) / "out";
  std::error_code ec;
  fs::remove_all(out, ec);
  fs::create_directories(out);
  std::vector<size_t> selected;
  for (size_t i = 0; i < archive.Entries().size() && i < kMaxExtracted; ++i) selected.push_back(i);
  const kw::ExtractReport report =
      kw::ExtractEntries(archive, selected, out.string(), [](const std::string&) {});
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(kw::fuzz::ScratchFolder())) {
    if (e.is_directory()) continue;
    const std::string relative = fs::relative(e.path(), out).generic_string();
    Require(relative.rfind("../", 0) != 0, "a file was written outside the output folder");
    Require(kw::UnsafeEntryReason(relative).empty(), "a file was written under an unsafe name");
    ++files;
  }
  Require(files == report.written, "extraction wrote other files than it counts");
}

}  // namespace

KW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool gma = (data[0] & 1) != 0;
  ++data;
  --size;
  kw::Result<kw::Archive> archive = kw::Fail("unread");
  if (gma) {
    archive = kw::ReadGma(Memory(data, size, "fuzz.gma"));
  } else {
    if (size < 4) return 0;
    uint32_t length = 0;
    std::memcpy(&length, data, 4);
    data += 4;
    size -= 4;
    const size_t directorySize = length < size ? length : size;
    std::shared_ptr<kw::ByteSource> part =
        Memory(data + directorySize, size - directorySize, "fuzz_000.vpk");
    archive = kw::ReadVpk(Memory(data, directorySize, "fuzz_dir.vpk"),
                          [part](int number) -> kw::Result<std::shared_ptr<kw::ByteSource>> {
                            if (number == 0) return part;
                            return kw::Fail(kw::ErrorKind::NotFound, "no such data file");
                          });
  }
  if (!archive) {
    Require(!archive.error().empty(), "a refusal gives no reason");
    return 0;
  }
  for (const kw::ArchiveEntry& entry : archive->Entries()) CheckReads(*archive, entry);
  (void)kw::VerifyArchive(*archive);
  CheckExtraction(*archive);
  return 0;
}

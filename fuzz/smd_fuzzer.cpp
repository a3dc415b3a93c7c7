// Fuzz target: ReadSmdSummary and the material rename on one SMD text. Three leading bytes choose
// the read block size and the name to rename; the rest is the file. Besides crashes it checks
// that reads of any block size agree with one whole read, that the rename touches exactly the
// material lines the summary counts, and that renaming back gives the file byte for byte.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "smdtools/ByteSink.h"
#include "smdtools/SmdMaterialReplace.h"
#include "smdtools/SmdSummary.h"

namespace {

using kw::fuzz::Require;

struct Input {
  size_t blockSize;
  std::string oldText;
  std::string newText;
  std::string_view smd;
};

Input Split(const uint8_t* data, size_t size) {
  Input input;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const uint8_t block = size > 0 ? data[0] : 0;
  const uint8_t length = size > 1 ? data[1] : 0;
  const uint8_t offset = size > 2 ? data[2] : 0;
  input.smd = bytes.substr(std::min<size_t>(3, size));
  input.blockSize = block == 0 ? kw::BlockSource::kDefaultBlock : block;
  // The text to replace: a piece of the file itself (so it occurs), or a material name.
  const size_t oldLength = 1 + (length & 7);
  if (!input.smd.empty()) {
    const size_t at = offset % input.smd.size();
    input.oldText = std::string(input.smd.substr(at, oldLength));
  } else {
    input.oldText = "metal";
  }
  // The same length (reads split where they did), a longer name, or a line break of its own.
  input.newText = (length & 8)    ? std::string(input.oldText.size(), 'w')
                  : (length & 16) ? input.oldText + input.oldText
                  : (length & 32) ? "w\n"
                                  : "wood";
  return input;
}

// A name the summary can list: one token of a line.
bool IsToken(const std::string& name) {
  return !name.empty() && name.find_first_of(std::string(" \t\r\n\0", 5)) == std::string::npos;
}

int64_t FacesOf(const kw::SmdSummary& summary, const std::string& name) {
  for (const kw::SmdMaterialCount& m : summary.materials)
    if (m.name == name) return m.faces;
  return 0;
}

kw::Result<uint64_t> Rename(std::string_view smd, size_t blockSize, const std::string& from,
                            const std::string& to, std::string& out) {
  kw::BlockSource source(smd, blockSize);
  kw::StringSink sink;
  kw::Result<uint64_t> copied = kw::CopyRenamingMaterial(source, from, to, sink);
  out = sink.bytes();
  return copied;
}

void CheckRename(const Input& input, const kw::SmdSummary& summary, bool complete) {
  std::string renamed;
  kw::Result<uint64_t> copied =
      Rename(input.smd, input.blockSize, input.oldText, input.newText, renamed);
  Require(copied.ok(), "a copy in memory cannot fail");
  const int64_t faces = FacesOf(summary, input.oldText);
  // The summary stops at a malformed line; the rename goes on to the end.
  Require(
      complete ? static_cast<int64_t>(*copied) == faces : static_cast<int64_t>(*copied) >= faces,
      "the lines renamed are the material lines the summary counts");
  if (!IsToken(input.oldText)) Require(renamed == input.smd, "no line names a non-token");
  std::string same;
  (void)Rename(input.smd, input.blockSize, input.oldText, input.oldText, same);
  Require(same == input.smd, "renaming to the same name keeps every byte");
  // A name of the same length that the file did not use as a material: renaming it back is the
  // file again, so nothing but the renamed names changed.
  if (IsToken(input.newText) && input.newText.size() == input.oldText.size() &&
      input.smd.find(input.newText) == std::string_view::npos) {
    std::string back;
    (void)Rename(renamed, input.blockSize, input.newText, input.oldText, back);
    Require(back == input.smd, "renaming back gives the file byte for byte");
  }
}

void CheckSummary(const kw::SmdSummary& summary) {
  int64_t faces = 0;
  for (size_t i = 0; i < summary.materials.size(); ++i) {
    const std::string& name = summary.materials[i].name;
    Require(!name.empty() && name.size() < 500, "material names are one token of one line");
    Require(name.find_first_of(std::string(" \t\r\n\0", 5)) == std::string::npos,
            "material names hold no separator");
    Require(summary.materials[i].faces > 0, "every listed material has a face");
    for (size_t j = 0; j < i; ++j)
      Require(summary.materials[j].name != name, "each material is listed once");
    faces += summary.materials[i].faces;
  }
  Require(faces == summary.triangleCount, "the faces add up to the triangles");
}

bool SameSummary(const kw::SmdSummary& a, const kw::SmdSummary& b) {
  if (a.boneCount != b.boneCount || a.frameCount != b.frameCount ||
      a.triangleCount != b.triangleCount || a.materials.size() != b.materials.size())
    return false;
  for (size_t i = 0; i < a.materials.size(); ++i)
    if (a.materials[i].name != b.materials[i].name || a.materials[i].faces != b.materials[i].faces)
      return false;
  return true;
}

void CheckFileReading(std::string_view smd, const kw::SmdSummary& whole, bool wholeResult) {
  if (smd.empty()) return;  // a memory stream of no bytes cannot be opened
  std::FILE* file = fmemopen(const_cast<char*>(smd.data()), smd.size(), "rb");
  if (!file) return;
  kw::SmdSummary fromFile;
  const bool result = kw::ReadSmdSummary(file, fromFile);
  std::fclose(file);
  Require(result == wholeResult && SameSummary(fromFile, whole), "a file reads like memory");
}

int WriteSeeds(const std::string& folder) {
  const std::string header("\0\x04\x10", 3);  // one read, five bytes from offset 16
  int count = 0;
  for (const char* fixture :
       {"tests/smdtools/data/reference.smd", "tests/smdtools/data/animation.smd"}) {
    const std::string smd = kw::fuzz::ReadSourceFile(fixture);
    if (smd.empty()) continue;
    kw::fuzz::WriteSeed(folder, "fixture" + std::to_string(count++), header + smd);
    kw::fuzz::WriteSeed(folder, "fixture-small-blocks" + std::to_string(count++),
                        std::string("\x07\x0c\x2a", 3) + smd);
  }
  const std::string vertex = "0 0.0 0.0 0.0 0.0 0.0 1.0 0.5 0.5";
  const char* shapes[] = {
      ("version 1\nnodes\n0 \"left arm\" -1\n1 \"b\"\t0\nend\n"
       "skeleton\ntime 0\n0 0 0 0 0 0 0\nend\n"),
      "triangles\nskin\n0 0 0 0 0 0 1 0 0 7 1 0.2 2 0.2 3 0.2 4 0.2 5 0.2\n",
      "triangles\r\nmetal_grate\r\n0 0 0 0 0 0 1 0 0 2 1 0.5\r\nend\r\ntriangles\r\n",
      "\ttriangles\n  nodes\n  0 root -1\n\tend\nend",
  };
  for (const char* shape : shapes)
    kw::fuzz::WriteSeed(folder, "shape" + std::to_string(count++), header + shape + vertex + "\n");
  std::string longLine = "triangles\n" + std::string(600, 'm') + "\n" + vertex + "\n";
  kw::fuzz::WriteSeed(folder, "long-line", std::string("\x01\x03\x00", 3) + longLine);
  return count + 1;
}

}  // namespace

KW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Input input = Split(data, size);

  kw::SmdSummary whole;
  const bool wholeResult = kw::ReadSmdSummaryFromText(input.smd, whole);
  CheckSummary(whole);
  kw::SmdSummary pieces;
  const bool piecesResult = kw::ReadSmdSummaryFromText(input.smd, pieces, input.blockSize);
  Require(piecesResult == wholeResult && SameSummary(pieces, whole),
          "block edges do not change the summary");
  CheckFileReading(input.smd, whole, wholeResult);

  CheckRename(input, whole, wholeResult);
  return 0;
}

// Opt-in: the fast float formatter of the SMD and VTA writers against snprintf on every distinct
// float the real models store (each aligned 4 bytes of their .mdl, .vvd, .ani and .phy files
// read as a float: positions, normals, texture coordinates, weights, bone values, animation
// values), at every precision the writers use. KW_SHARED_MODELS and KILNWORKS_CORPUS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_set>
#include <vector>

#include "decompiler/SmdNumbers.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

bool IsModelFile(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".mdl" || ext == ".vvd" || ext == ".ani" || ext == ".phy";
}

// The distinct bit patterns of every aligned word of the folder's model files.
std::unordered_set<uint32_t> StoredFloats(const std::string& folder, size_t& files) {
  std::unordered_set<uint32_t> bits;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file() || !IsModelFile(e.path())) continue;
    ++files;
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
      uint32_t word;
      std::memcpy(&word, bytes.data() + at, 4);
      bits.insert(word);
    }
  }
  return bits;
}

void ExpectPrintfDigits(const char* variable) {
  const char* folder = std::getenv(variable);
  if (!folder || !fs::is_directory(folder))
    GTEST_SKIP() << variable << " names no folder: the real models are needed";
  size_t files = 0;
  const std::unordered_set<uint32_t> bits = StoredFloats(folder, files);
  ASSERT_GT(files, 0u) << folder;
  size_t mismatches = 0, checked = 0;
  for (uint32_t word : bits) {
    float v;
    std::memcpy(&v, &word, sizeof v);
    for (int precision : {2, 3, 6}) {
      char expected[512];
      std::snprintf(expected, sizeof expected, "%.*f", precision, static_cast<double>(v));
      std::string fast;
      AppendFixedFloat(fast, v, precision);
      ++checked;
      if (fast != expected && ++mismatches < 10)
        ADD_FAILURE() << std::hexfloat << v << " at precision " << precision << ": " << fast
                      << " vs " << expected;
    }
  }
  EXPECT_EQ(mismatches, 0u);
  std::printf("%zu model files, %zu distinct floats, %zu formatted as snprintf does\n", files,
              bits.size(), checked - mismatches);
}

TEST(RealNumbers, SharedModelsFloatsFormatAsSnprintf) {
  ExpectPrintfDigits("KW_SHARED_MODELS");
}
TEST(RealNumbers, CorpusFloatsFormatAsSnprintf) {
  ExpectPrintfDigits("KILNWORKS_CORPUS");
}

}  // namespace
}  // namespace kw

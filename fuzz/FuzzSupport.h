// Shared pieces of the fuzz targets: writing a target's seed corpus, and a scratch folder for the
// targets that must go through files.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace kw::fuzz {

inline void WriteSeed(const std::string& folder, const std::string& name, std::string_view bytes) {
  std::ofstream(std::filesystem::path(folder) / name, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file of the source tree (test fixtures); empty when it cannot be read.
inline std::string ReadSourceFile(const std::string& relative) {
  std::ifstream in(std::filesystem::path(KW_SOURCE_DIR) / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One folder per process, emptied at exit. The name is never destroyed, so that the exit handler
// can still use it whatever order the process ends in.
inline const std::string& ScratchFolder() {
  static const std::string* folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kwfuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    auto* made = new std::string(pattern);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchFolder(), ec);
    });
    return made;
  }();
  return *folder;
}

// Stops the run with a message when a property the target checks does not hold; libFuzzer keeps
// the input that did it.
inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz property failed: %s\n", what);
  std::abort();
}

}  // namespace kw::fuzz

// KW_FUZZ_SEEDS(writer): with KW_FUZZ_WRITE_SEEDS=<folder> in the environment the target writes
// its seed corpus there (writer(folder) returns how many) and ends, instead of fuzzing. The
// build runs this once after linking.
#define KW_FUZZ_SEEDS(writer)                                      \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {             \
    if (const char* folder = std::getenv("KW_FUZZ_WRITE_SEEDS")) { \
      std::filesystem::create_directories(folder);                 \
      int written = writer(folder);                                \
      std::printf("%d seeds written to %s\n", written, folder);    \
      std::exit(written > 0 ? 0 : 1);                              \
    }                                                              \
    return 0;                                                      \
  }

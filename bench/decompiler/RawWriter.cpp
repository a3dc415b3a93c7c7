// The raw write of the disk benchmark as a process of its own, the way `dd` would do it: copies
// every file of FROM (read whole, in name order) to the same relative name under TO, each
// through a temporary renamed over the file of the run before, as the decompile writes its
// files. It links the common library only, so it starts in about a millisecond.
//
//   decompile_raw_writer FROM TO
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ReplacingFile.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: decompile_raw_writer FROM TO\n");
    return 2;
  }
  const fs::path from = argv[1], to = argv[2];
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(from))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), from));
  std::sort(files.begin(), files.end());
  std::vector<char> bytes;
  for (const fs::path& relative : files) {
    std::FILE* in = std::fopen((from / relative).c_str(), "rb");
    if (!in) return 1;
    std::fseek(in, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(std::max(0L, std::ftell(in))));
    std::fseek(in, 0, SEEK_SET);
    const bool read = std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
    std::fclose(in);
    if (!read) return 1;
    const fs::path target = to / relative;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    kw::Result<kw::ReplacingFile> file = kw::ReplacingFile::Create(target.string());
    if (!file) {
      std::fprintf(stderr, "raw write: %s\n", file.error().c_str());
      return 1;
    }
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file->File()) == bytes.size();
    if (!file->Commit(whole)) return 1;
  }
  return 0;
}

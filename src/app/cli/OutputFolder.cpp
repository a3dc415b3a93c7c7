/*
 * Creates a command's output folder along with any missing parents, and reports a failure on
 * stderr.
 */
#include "app/cli/OutputFolder.h"

#include <cstdio>
#include <filesystem>

namespace kw::cli {

bool MakeOutputFolder(const std::string& folder, const char* command) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Whether the folder now exists decides, so one made earlier counts as success.
  if (std::filesystem::is_directory(folder)) return true;
  std::fprintf(stderr, "%s: cannot create the output folder %s: %s\n", command, folder.c_str(),
               error ? error.message().c_str() : "a file of that name is in the way");
  return false;
}

}  // namespace kw::cli

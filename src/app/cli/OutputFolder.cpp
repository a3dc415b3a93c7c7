#include "app/cli/OutputFolder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace kw::cli {

bool MakeOutputFolder(const std::string& folder, const char* command) {
  // The error_code forms only: a name too long or a loop of links is a message, not an abort.
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  std::error_code checked;
  if (std::filesystem::is_directory(folder, checked)) return true;
  const std::error_code& error = made ? made : checked;
  std::fprintf(stderr, "%s: cannot create the output folder %s: %s\n", command, folder.c_str(),
               error ? error.message().c_str() : "a file of that name is in the way");
  return false;
}

}  // namespace kw::cli

// `kilnworks decompile` over folders and archives: see BatchDecompileCommand.cpp.
#pragma once

#include <string>
#include <vector>

namespace kw::cli {

// True when the arguments name a folder or an archive, or ask for --report or --skip-existing.
bool IsBatchDecompile(const std::vector<std::string>& args);
int RunBatchDecompile(const std::vector<std::string>& args);

}  // namespace kw::cli

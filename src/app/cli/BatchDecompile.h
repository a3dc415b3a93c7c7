// `kilnworks decompile` over folders and archives: see BatchDecompileCommand.cpp.
#pragma once

namespace kw::cli {

class ParsedArgs;

// True when the operands name a folder or an archive, or --report or --skip-existing is given.
bool IsBatchDecompile(const ParsedArgs& args);
int RunBatchDecompile(const ParsedArgs& args);

}  // namespace kw::cli

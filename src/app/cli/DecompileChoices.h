// The decompile's option bits from the command line (--no-weights, --keep-rotations, --exact),
// for decompile, its batches and roundtrip.
#pragma once

#include "app/cli/ArgSyntax.h"
#include "decompiler/DecompileContext.h"

namespace kw::cli {

inline int DecompileChoicesOf(const ParsedArgs& args) {
  int options = 0;
  if (args.Has("--no-weights")) options |= kDecompileNoWeights;
  if (args.Has("--keep-rotations")) options |= kDecompileKeepRotations;
  if (args.Has("--exact")) options |= kDecompileExactFrames;
  return options;
}

}  // namespace kw::cli

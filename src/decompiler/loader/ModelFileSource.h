// Where a model's files are read from: loose files of the disk, or entries of an archive. The
// loader finds the strip, vertex, block and collision files by path through one source and reads
// them whole, so a model inside a VPK decompiles as the same model extracted would.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Result.h"

namespace kw {

class ModelFileSource {
 public:
  virtual ~ModelFileSource() = default;
  // The path of the file there whose name equals `path`, an exact match first, else one that
  // differs only in letter case; nothing when there is none.
  virtual std::optional<std::string> Find(const std::string& path) const = 0;
  // The whole file; an error naming the path when it cannot be read.
  virtual Result<std::vector<uint8_t>> Read(const std::string& path) const = 0;
  // The bytes of a file Find gave; nothing when it cannot be told.
  virtual std::optional<int64_t> SizeOf(const std::string& path) const = 0;
};

// The files of the disk, by their paths (shared: it holds no state).
std::shared_ptr<const ModelFileSource> LooseModelFiles();

}  // namespace kw

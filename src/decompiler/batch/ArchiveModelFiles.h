// A model's files read from the entries of an archive: the companions of
// "models/props_c17/oildrum001.mdl" are the entries beside it in the same VPK or GMA, found in
// any letter case, each read whole with its CRC checked.
#pragma once

#include <memory>

#include "archives/Archive.h"
#include "decompiler/loader/ModelFileSource.h"

namespace kw {

class ArchiveModelFiles final : public ModelFileSource {
 public:
  explicit ArchiveModelFiles(std::shared_ptr<const Archive> archive)
      : archive_(std::move(archive)) {}
  std::optional<std::string> Find(const std::string& path) const override;
  Result<std::vector<uint8_t>> Read(const std::string& path) const override;
  std::optional<int64_t> SizeOf(const std::string& path) const override;

 private:
  std::shared_ptr<const Archive> archive_;
};

}  // namespace kw

// The loose files of a folder tree, for a batch over it: a companion in other letter case is
// found through a listing of its folder taken once and kept, so that thousands of models in one
// folder do not each read the whole folder for every companion they lack (1500 models of 6000
// files: 17.8 s with a listing per lookup). Finds what FindFileIgnoringCase finds: the exact
// name first, else the first name of the listing that differs only in letter case.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "decompiler/loader/ModelFileSource.h"

namespace kw {

class FolderModelFiles final : public ModelFileSource {
 public:
  std::optional<std::string> Find(const std::string& path) const override;
  Result<std::vector<uint8_t>> Read(const std::string& path) const override;
  std::optional<int64_t> SizeOf(const std::string& path) const override;

 private:
  // Folded file name -> the first file name of that folding, in the listing's order.
  using Listing = std::unordered_map<std::string, std::string>;
  const Listing& ListingOf(const std::string& folder) const;

  mutable std::mutex mutex_;
  mutable std::map<std::string, Listing> listings_;  // nodes stay put as others are added
};

}  // namespace kw

#include "decompiler/loader/ModelFileSource.h"

#include <filesystem>

#include "common/Paths.h"
#include "decompiler/loader/ModelFiles.h"

namespace kw {
namespace {

class LooseFiles final : public ModelFileSource {
 public:
  std::optional<std::string> Find(const std::string& path) const override {
    return FindFileIgnoringCase(path);
  }
  Result<std::vector<uint8_t>> Read(const std::string& path) const override {
    return LoadFileImage(path);
  }
  std::optional<int64_t> SizeOf(const std::string& path) const override {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    return static_cast<int64_t>(size);
  }
};

}  // namespace

std::shared_ptr<const ModelFileSource> LooseModelFiles() {
  static const std::shared_ptr<const ModelFileSource> files = std::make_shared<LooseFiles>();
  return files;
}

}  // namespace kw

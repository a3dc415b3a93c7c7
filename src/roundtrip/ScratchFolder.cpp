#include "roundtrip/ScratchFolder.h"

#include <random>
#include <system_error>

#include "common/Paths.h"

namespace kw {

namespace fs = std::filesystem;

Result<ScratchFolder> ScratchFolder::Make(const std::string& given) {
  std::error_code ec;
  if (!given.empty()) {
    fs::path p = fs::absolute(given, ec);
    if (ec) return Fail(ErrorKind::Io, given + ": " + ec.message());
    fs::create_directories(p, ec);
    if (ec) return Fail(ErrorKind::Io, "cannot make " + p.string() + ": " + ec.message());
    return ScratchFolder(p, false);
  }
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return Fail(ErrorKind::Io, "no temporary folder: " + ec.message());
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 16; ++attempt) {
    const fs::path p = base / ("kilnworks-roundtrip-" + std::to_string(random() % 1000000000));
    if (fs::create_directory(p, ec)) return ScratchFolder(p, true);
  }
  return Fail(ErrorKind::Io, "cannot make a scratch folder in " + base.string());
}

ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept
    : path_(std::move(other.path_)), owned_(other.owned_) {
  other.owned_ = false;
}

ScratchFolder::~ScratchFolder() {
  if (!owned_) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::optional<fs::path> FindIgnoringCase(const fs::path& folder, const std::string& relative) {
  fs::path at = folder;
  for (const fs::path& part : fs::path(ToForwardSlashes(relative))) {
    if (part.empty() || part == "/") continue;
    std::error_code ec;
    if (fs::exists(at / part, ec)) {
      at /= part;
      continue;
    }
    std::optional<fs::path> found;
    for (const fs::directory_entry& e : fs::directory_iterator(at, ec))
      if (EqualsIgnoringCase(e.path().filename().string(), part.string())) {
        found = e.path();
        break;
      }
    if (!found) return std::nullopt;
    at = *found;
  }
  return at;
}

}  // namespace kw

#include "decompiler/batch/FolderModelFiles.h"

#include <filesystem>

#include "decompiler/loader/ModelFiles.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

std::string Folded(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

}  // namespace

const FolderModelFiles::Listing& FolderModelFiles::ListingOf(const std::string& folder) const {
  std::lock_guard lock(mutex_);
  auto [it, added] = listings_.try_emplace(folder);
  if (added) {
    std::error_code ec;
    for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
         !ec && entry != end; entry.increment(ec)) {
      if (!entry->is_regular_file(ec)) continue;
      const std::string name = entry->path().filename().string();
      it->second.try_emplace(Folded(name), name);
    }
  }
  return it->second;
}

std::optional<std::string> FolderModelFiles::Find(const std::string& path) const {
  std::error_code ec;
  if (path.empty()) return std::nullopt;
  if (fs::is_regular_file(path, ec)) return path;
  const fs::path p(path);
  const Listing& listing = ListingOf(p.has_parent_path() ? p.parent_path().string() : "");
  auto it = listing.find(Folded(p.filename().string()));
  if (it == listing.end()) return std::nullopt;
  return p.has_parent_path() ? (p.parent_path() / it->second).string() : it->second;
}

Result<std::vector<uint8_t>> FolderModelFiles::Read(const std::string& path) const {
  return LoadFileImage(path);
}

std::optional<int64_t> FolderModelFiles::SizeOf(const std::string& path) const {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  return static_cast<int64_t>(size);
}

}  // namespace kw

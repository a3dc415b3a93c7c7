#include "common/Paths.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kw {

std::string ToForwardSlashes(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter because tolower is undefined for negative char values.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::optional<std::string> FindFileIgnoringCase(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty()) return std::nullopt;
  if (fs::is_regular_file(path, ec)) return path;
  fs::path p(path);
  fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  std::string wanted = p.filename().string();
  // Only the file name is matched loosely; the folder must exist as spelled. If several names
  // differ only in case, the first one listed wins.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    if (EqualsIgnoringCase(name, wanted))
      return p.has_parent_path() ? (folder / name).string() : name;
  }
  return std::nullopt;
}

namespace {

// "C:" and the like: a path starting so names a drive.
bool StartsWithDrive(std::string_view part) {
  return part.size() >= 2 && std::isalpha(static_cast<unsigned char>(part[0])) && part[1] == ':';
}

}  // namespace

std::string ContainedRelativePath(std::string_view name) {
  std::string_view rest = name;
  std::string out;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = rest.size();
    std::string_view part = rest.substr(start, end - start);
    // The first part kept must not name a drive either ("..\\C:x", "C:C:x").
    while (out.empty() && StartsWithDrive(part)) part.remove_prefix(2);
    if (!part.empty() && part != "." && part != "..") {
      if (!out.empty()) out += '/';
      out.append(part);
    }
    start = end + 1;
  }
  return out;
}

std::string JoinPath(std::string_view folder, std::string_view relative) {
  if (folder.empty()) return std::string(relative);
  std::string out(folder);
  if (out.back() != '/' && out.back() != '\\') out += '/';
  out.append(relative);
  return out;
}

std::string_view FileNamePart(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A dot counts only inside the file name: in "a.b/file" the name starts at 4 and the dot is at 1,
// so the path comes back whole.
std::string_view StripExtension(std::string_view path) {
  size_t nameStart = path.size() - FileNamePart(path).size();
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < nameStart) return path;
  return path.substr(0, dot);
}

}  // namespace kw

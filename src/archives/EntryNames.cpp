// EntryNames: per-part rules, then the clashes between entries.
#include "archives/EntryNames.h"

#include <array>
#include <unordered_map>
#include <unordered_set>

#include "archives/Archive.h"
#include "common/Paths.h"

namespace kw {
namespace {

constexpr size_t kMaxPart = 255;  // the longest file name Linux and Windows take

// Windows opens these devices under any folder and with any extension ("aux.mdl").
bool IsDeviceName(std::string_view part) {
  std::string_view stem = part.substr(0, part.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  static constexpr std::array<std::string_view, 6> kFixed = {"con", "prn",    "aux",
                                                             "nul", "conin$", "conout$"};
  for (std::string_view device : kFixed)
    if (EqualsIgnoringCase(stem, device)) return true;
  if (stem.size() == 4 && (EqualsIgnoringCase(stem.substr(0, 3), "com") ||
                           EqualsIgnoringCase(stem.substr(0, 3), "lpt")))
    return stem[3] >= '0' && stem[3] <= '9';
  // COM and LPT with a superscript digit one, two or three (UTF-8).
  if (stem.size() == 5 && (EqualsIgnoringCase(stem.substr(0, 3), "com") ||
                           EqualsIgnoringCase(stem.substr(0, 3), "lpt"))) {
    const std::string_view digit = stem.substr(3);
    return digit == "\xc2\xb9" || digit == "\xc2\xb2" || digit == "\xc2\xb3";
  }
  return false;
}

std::string PartReason(std::string_view part) {
  if (part.empty()) return "has an empty folder name";
  if (part == "..") return "leaves the output folder (a \"..\" part)";
  if (part == ".") return "has a \".\" part";
  if (part.size() > kMaxPart) return "has a name part longer than 255 bytes";
  if (part.back() == '.' || part.back() == ' ')
    return "has a part ending in a dot or a space, which Windows drops";
  if (IsDeviceName(part)) return "names the device " + std::string(part.substr(0, part.find('.')));
  return {};
}

}  // namespace

std::string UnsafeEntryReason(std::string_view path) {
  if (path.empty()) return "has an empty name";
  if (path.front() == '/') return "is an absolute path";
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z')))
    return "names a drive";
  for (char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\') return "holds a backslash";
    if (c == ':') return "holds a colon";
    if (u < 0x20 || u == 0x7f) return "holds a control character";
    if (c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*')
      return std::string("holds the character ") + c + ", which Windows refuses in names";
  }
  size_t start = 0;
  for (;;) {
    const size_t slash = path.find('/', start);
    const std::string_view part = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (std::string reason = PartReason(part); !reason.empty()) return reason;
    if (slash == std::string_view::npos) return {};
    start = slash + 1;
  }
}

std::vector<NameConflict> FindNameConflicts(const std::vector<ArchiveEntry>& entries,
                                            const std::vector<size_t>& selected) {
  std::vector<NameConflict> conflicts;
  std::unordered_map<std::string, size_t> byFolded;
  std::unordered_set<std::string> folders;
  std::unordered_set<size_t> refused;
  for (size_t index : selected) {
    const std::string folded = FoldEntryPath(entries[index].path);
    for (size_t slash = folded.find('/'); slash != std::string::npos;
         slash = folded.find('/', slash + 1))
      folders.insert(folded.substr(0, slash));
    auto [it, inserted] = byFolded.emplace(folded, index);
    if (inserted) continue;
    const std::string& first = entries[it->second].path;
    const std::string& again = entries[index].path;
    const std::string how =
        first == again ? "is in the archive twice" : "differs only in letter case from ";
    if (refused.insert(it->second).second)
      conflicts.push_back({it->second, first == again ? how : how + again});
    conflicts.push_back({index, first == again ? how : how + first});
    refused.insert(index);
  }
  for (size_t index : selected) {
    if (refused.count(index)) continue;
    if (folders.count(FoldEntryPath(entries[index].path)))
      conflicts.push_back({index, "is a file where other entries need a folder of that name"});
  }
  return conflicts;
}

}  // namespace kw

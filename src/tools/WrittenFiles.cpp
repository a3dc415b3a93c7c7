/*
 * Finds out what a tool wrote by comparing two scans of the same folders. The constructor takes
 * the first scan, so the object must exist before the tool starts; Written takes a second one and
 * reports the differences. A scan splits the stem into folders and a final name, descends from the
 * root one folder level at a time, and records time and size of the regular files that fit. A
 * folder that cannot be opened simply adds nothing.
 */
#include "tools/WrittenFiles.h"

#include <algorithm>
#include <cctype>

namespace kw {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
  // The cast matters: std::tolower is undefined for the negative values a plain char can hold.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Takes both kinds of slash and drops empty parts: "models//props\crate01" gives "models",
// "props", "crate01".
std::vector<std::string> SplitAtSlashes(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Every folder under root whose relative path matches folders, letter case aside (there may be
// more than one: "Props" and "props").
std::vector<std::pair<fs::path, std::string>> MatchingFolders(
    const fs::path& root, const std::vector<std::string>& folders) {
  // Each pair is a folder and its path relative to root in the spelling found on disk, ending in
  // "/" so that a file name can be appended. With no folders wanted, root itself is the result.
  std::vector<std::pair<fs::path, std::string>> found{{root, ""}};
  for (const std::string& wanted : folders) {
    std::vector<std::pair<fs::path, std::string>> next;
    for (const auto& [folder, relative] : found) {
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        std::error_code typeError;
        if (Lower(name) == Lower(wanted) && entry.is_directory(typeError))
          next.emplace_back(entry.path(), relative + name + "/");
      }
    }
    // Only the matches of this level are searched for the next part; once a part matches nothing,
    // the result stays empty.
    found.swap(next);
  }
  return found;
}

}  // namespace

// Scan reads the other three members, so before_ has to remain the last one declared: members are
// initialised in declaration order.
WrittenFilesWatch::WrittenFilesWatch(std::string root, std::string relativeStem, bool numberedToo)
    : root_(std::move(root)),
      relativeStem_(std::move(relativeStem)),
      numberedToo_(numberedToo),
      before_(Scan()) {}

namespace {

// name (lower-cased) is stem + "." + anything, or with numbered, stem + digits + "." + anything.
bool MatchesStem(const std::string& name, const std::string& stem, bool numbered) {
  if (name.rfind(stem, 0) != 0) return false;
  size_t at = stem.size();
  // For "anim000.tga" and the stem "anim", at moves from 4 to 7, where the "." is. Without
  // numbered it stays at 4 and the name is refused.
  if (numbered)
    while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
  return at < name.size() && name[at] == '.';
}

}  // namespace

std::map<std::string, WrittenFilesWatch::Stamp> WrittenFilesWatch::Scan() const {
  std::vector<std::string> parts = SplitAtSlashes(relativeStem_);
  std::map<std::string, Stamp> files;
  if (parts.empty()) return files;
  const std::string stem = Lower(parts.back());
  parts.pop_back();
  for (const auto& [folder, relative] : MatchingFolders(root_, parts)) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      std::string name = entry.path().filename().string();
      std::error_code statError;
      if (!MatchesStem(Lower(name), stem, numberedToo_) || !entry.is_regular_file(statError))
        continue;
      Stamp stamp{entry.last_write_time(statError), entry.file_size(statError)};
      if (!statError) files[relative + name] = stamp;
    }
  }
  return files;
}

std::vector<std::string> WrittenFilesWatch::Written() const {
  std::vector<std::string> written;
  for (const auto& [path, stamp] : Scan()) {
    auto before = before_.find(path);
    // Deleted files are not reported, and a file rewritten with the same time and size counts as
    // unchanged.
    if (before == before_.end() || !(before->second == stamp)) written.push_back(path);
  }
  return written;  // a std::map hands them out sorted
}

// The length test comes first because the subtraction would wrap around for a path shorter than
// the extension.
bool HasExtensionIgnoringCase(const std::string& path, const std::string& extension) {
  return path.size() >= extension.size() &&
         Lower(path.substr(path.size() - extension.size())) == Lower(extension);
}

}  // namespace kw

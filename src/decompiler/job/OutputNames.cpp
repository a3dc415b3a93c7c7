#include "decompiler/job/OutputNames.h"

#include "common/Paths.h"

namespace kw {
namespace {

// "name_<n>" with the suffix before the extension of the last part ("walk.smd" -> "walk_2.smd").
std::string WithSuffix(const std::string& name, int n) {
  const size_t slash = name.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = name.rfind('.');
  // A leading dot starts a name, not an extension.
  if (dot == std::string::npos || dot <= start) dot = name.size();
  return name.substr(0, dot) + "_" + std::to_string(n) + name.substr(dot);
}

// The folders a relative path lies in, folded: "a/b/c.smd" -> "a", "a/b".
template <class Fn>
void ForEachFolder(const std::string& folded, Fn&& fn) {
  for (size_t slash = folded.find('/'); slash != std::string::npos;
       slash = folded.find('/', slash + 1))
    fn(folded.substr(0, slash));
}

bool Clashes(const std::set<std::string>& taken, const std::set<std::string>& folders,
             const std::string& folded, bool paths) {
  if (taken.count(folded) || (paths && folders.count(folded))) return true;
  bool clash = false;
  if (paths)
    ForEachFolder(folded, [&](const std::string& folder) { clash |= taken.count(folder) > 0; });
  return clash;
}

}  // namespace

std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

const std::string& OutputNames::Claim(Space& space, const std::string& key, std::string name,
                                      bool paths) {
  if (auto found = space.byKey.find(key); found != space.byKey.end()) return found->second;
  if (paths) {
    // A folder of the name that is a file already: the name stays in the output folder itself.
    bool folderIsFile = false;
    ForEachFolder(FoldedName(name), [&](const std::string& folder) {
      folderIsFile |= space.taken.count(folder) > 0;
    });
    if (folderIsFile)
      for (char& c : name)
        if (c == '/') c = '_';
  }
  std::string chosen = name;
  for (int n = 2; Clashes(space.taken, space.folders, FoldedName(chosen), paths); ++n)
    chosen = WithSuffix(name, n);
  const std::string folded = FoldedName(chosen);
  space.taken.insert(folded);
  if (paths)
    ForEachFolder(folded, [&](const std::string& folder) { space.folders.insert(folder); });
  return space.byKey.emplace(key, std::move(chosen)).first->second;
}

const std::string& OutputNames::FileFor(const std::string& key, std::string_view wanted,
                                        std::string_view generated) {
  if (auto found = files_space_.byKey.find(key); found != files_space_.byKey.end())
    return found->second;
  std::string name = ContainedRelativePath(wanted);
  // A name of an extension only ("" + ".smd") would be a hidden file of no name.
  const size_t lastPart = name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1;
  if (name.empty() || name[lastPart] == '.') {
    std::string fallback = ContainedRelativePath(generated);
    name = fallback.empty() ? std::string("unnamed") : fallback;
  }
  return Claim(files_space_, key, std::move(name), true);
}

const std::string* OutputNames::Find(const std::string& key) const {
  auto found = files_space_.byKey.find(key);
  return found == files_space_.byKey.end() ? nullptr : &found->second;
}

const std::string& OutputNames::AnimationNameFor(const std::string& key, std::string_view wanted,
                                                 std::string_view generated) {
  std::string name(wanted.empty() ? generated : wanted);
  if (name.empty()) name = "unnamed";
  return Claim(animations_space_, key, std::move(name), false);
}

}  // namespace kw

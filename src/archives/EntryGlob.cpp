// EntryGlob: matching by folder parts, `**` as zero or more of them.
#include "archives/EntryGlob.h"

namespace kw {
namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// One name against one pattern part (`*`, `?`, letters in any case); linear in practice, with
// the last `*` kept as the point to go back to.
bool PartMatches(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t slash = text.find('/', start);
    if (slash == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, slash - start));
    start = slash + 1;
  }
}

// Pattern parts [p..] against path parts [n..]. A `**` tries each number of folders; the
// patterns people type hold one or two, so the search stays small.
bool PartsMatch(const std::vector<std::string_view>& pattern, size_t p,
                const std::vector<std::string_view>& path, size_t n) {
  for (; p < pattern.size(); ++p, ++n) {
    if (pattern[p] == "**") {
      for (size_t skip = n; skip <= path.size(); ++skip)
        if (PartsMatch(pattern, p + 1, path, skip)) return true;
      return false;
    }
    if (n >= path.size() || !PartMatches(pattern[p], path[n])) return false;
  }
  return n == path.size();
}

}  // namespace

bool GlobMatches(std::string_view pattern, std::string_view path) {
  std::string normal(pattern);
  for (char& c : normal)
    if (c == '\\') c = '/';
  while (!normal.empty() && normal.front() == '/') normal.erase(0, 1);
  if (normal.empty()) return false;
  if (normal.back() == '/' || normal.find_first_of("*?") == std::string::npos) {
    if (normal.back() != '/') normal += '/';
    normal += "**";
  }
  // A `**` part takes no folder as well, so a plain name still matches the file of that name.
  return PartsMatch(Split(normal), 0, Split(path), 0);
}

EntrySelection SelectEntries(const std::vector<ArchiveEntry>& entries,
                             const std::vector<std::string>& patterns) {
  EntrySelection selection;
  std::vector<bool> used(patterns.size(), false);
  for (size_t i = 0; i < entries.size(); ++i) {
    bool taken = patterns.empty();
    for (size_t p = 0; p < patterns.size(); ++p) {
      if (GlobMatches(patterns[p], entries[i].path)) {
        taken = true;
        used[p] = true;
      }
    }
    if (taken) selection.entries.push_back(i);
  }
  for (size_t p = 0; p < patterns.size(); ++p)
    if (!used[p]) selection.unmatched.push_back(patterns[p]);
  return selection;
}

}  // namespace kw

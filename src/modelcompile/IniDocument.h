// IniDocument: the key/value document behind a model project file (.sc). Key paths of two to four
// components joined by "/", kept in byte-wise order; one `"key" "value"` line per entry on disk.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "common/Result.h"

namespace kw {

// The most lines of a project file read. A project of two thousand sequences, each with its
// events, has about 40 000; a file of a million keys is no project a compiler could take (it took
// 7 s and 1.75 GB to read), and is refused before its keys are read.
inline constexpr size_t kMaxProjectLines = 200'000;

class IniDocument {
 public:
  void SetString(std::string_view a, std::string_view b, std::string_view value);
  void SetString(std::string_view a, std::string_view b, std::string_view c,
                 std::string_view value);
  void SetString(std::string_view a, std::string_view b, std::string_view c, std::string_view d,
                 std::string_view value);

  void SetInt(std::string_view a, std::string_view b, int32_t value);
  void SetInt(std::string_view a, std::string_view b, std::string_view c, int32_t value);
  void SetInt(std::string_view a, std::string_view b, std::string_view c, std::string_view d,
              int32_t value);

  // A lookup of a key path the document does not hold adds it with an empty value (so the next
  // Save writes it) and returns the default; a present key returns its value, even when empty.
  std::string GetString(std::string_view a, std::string_view b, std::string_view defaultValue);
  std::string GetString(std::string_view a, std::string_view b, std::string_view c,
                        std::string_view defaultValue);
  std::string GetString(std::string_view a, std::string_view b, std::string_view c,
                        std::string_view d, std::string_view defaultValue);

  // The same without adding an absent key path: the reading of list items, of which a project
  // may hold millions (each lookup that adds would grow the document by one entry per field).
  std::string Peek(std::string_view a, std::string_view b, std::string_view c,
                   std::string_view defaultValue) const;
  std::string Peek(std::string_view a, std::string_view b, std::string_view c, std::string_view d,
                   std::string_view defaultValue) const;
  int32_t PeekInt(std::string_view a, std::string_view b, std::string_view c) const;

  // The value converted as atoi does; 0 (and an added empty entry) when absent.
  int32_t GetInt(std::string_view a, std::string_view b);
  int32_t GetInt(std::string_view a, std::string_view b, std::string_view c);
  int32_t GetInt(std::string_view a, std::string_view b, std::string_view c, std::string_view d);

  // Reads the file into the document, merging: entries not in the file stay. Reading stops at the
  // first empty line. A file that cannot be read, has more than kMaxProjectLines lines before
  // that, or holds a value longer than kMaxStoredValueBytes, leaves the document unchanged and
  // fails with the reason.
  Status Load(const std::string& path);
  // Same, from text already in memory (LF or CRLF line ends).
  void LoadText(std::string_view text);
  // Writes every entry, replacing the file; the file is replaced only once it is fully written.
  Status Save(const std::string& path) const;
  // The file's bytes (CRLF line ends).
  std::string SaveText() const;

  void Clear() { entries_.clear(); }

  // Whole key paths, for callers and tests that look at the document itself.
  const std::map<std::string, std::string>& Entries() const { return entries_; }
  bool Has(std::string_view keyPath) const { return entries_.count(std::string(keyPath)) != 0; }
  // Whether the document holds the key path, whatever its value; unlike a lookup, adds nothing.
  bool Has(std::string_view a, std::string_view b) const;
  bool Has(std::string_view a, std::string_view b, std::string_view c) const;
  bool Has(std::string_view a, std::string_view b, std::string_view c, std::string_view d) const;

 private:
  void Set(std::string keyPath, std::string_view value);
  std::string Get(std::string keyPath, std::string_view defaultValue);

  // std::string compares through char_traits<char>, which orders bytes as unsigned values:
  // upper case before lower case, "Animation10" before "Animation2".
  std::map<std::string, std::string> entries_;
};

}  // namespace kw

// IniDocument: typed access by key path components, and the `"key" "value"` line format.
#include "modelcompile/IniDocument.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/Format.h"
#include "common/SettingsStore.h"
#include "common/TextWriter.h"

namespace kw {
namespace {

std::string Join(std::initializer_list<std::string_view> parts) {
  std::string path;
  bool first = true;
  for (std::string_view part : parts) {
    if (!first) path += '/';
    path.append(part);
    first = false;
  }
  return path;
}

int32_t AtoI(const std::string& text) {
  return static_cast<int32_t>(std::atoi(text.c_str()));
}

std::string IntText(int32_t value) {
  std::string text;
  AppendInt(text, value);
  return text;
}

// The text from `from` up to the next double quote or the end.
std::string_view UpToQuote(std::string_view line, size_t from) {
  if (from >= line.size()) return {};
  std::string_view rest = line.substr(from);
  return rest.substr(0, rest.find('"'));
}

// The lines LoadText would read: up to the first empty one.
size_t LinesRead(std::string_view text) {
  size_t lines = 0;
  for (size_t start = 0; start < text.size(); ++lines) {
    const size_t end = text.find('\n', start);
    const size_t length = (end == std::string_view::npos ? text.size() : end) - start;
    if (length == 0 || (length == 1 && text[start] == '\r')) break;
    if (end == std::string_view::npos) return lines + 1;
    start = end + 1;
  }
  return lines;
}

}  // namespace

void IniDocument::Set(std::string keyPath, std::string_view value) {
  entries_[std::move(keyPath)] = std::string(value);
}

std::string IniDocument::Get(std::string keyPath, std::string_view defaultValue) {
  auto [it, added] = entries_.try_emplace(std::move(keyPath));
  return added ? std::string(defaultValue) : it->second;
}

bool IniDocument::Has(std::string_view a, std::string_view b) const {
  return Has(Join({a, b}));
}
bool IniDocument::Has(std::string_view a, std::string_view b, std::string_view c) const {
  return Has(Join({a, b, c}));
}
bool IniDocument::Has(std::string_view a, std::string_view b, std::string_view c,
                      std::string_view d) const {
  return Has(Join({a, b, c, d}));
}

void IniDocument::SetString(std::string_view a, std::string_view b, std::string_view value) {
  Set(Join({a, b}), value);
}
void IniDocument::SetString(std::string_view a, std::string_view b, std::string_view c,
                            std::string_view value) {
  Set(Join({a, b, c}), value);
}
void IniDocument::SetString(std::string_view a, std::string_view b, std::string_view c,
                            std::string_view d, std::string_view value) {
  Set(Join({a, b, c, d}), value);
}

void IniDocument::SetInt(std::string_view a, std::string_view b, int32_t value) {
  Set(Join({a, b}), IntText(value));
}
void IniDocument::SetInt(std::string_view a, std::string_view b, std::string_view c,
                         int32_t value) {
  Set(Join({a, b, c}), IntText(value));
}
void IniDocument::SetInt(std::string_view a, std::string_view b, std::string_view c,
                         std::string_view d, int32_t value) {
  Set(Join({a, b, c, d}), IntText(value));
}

std::string IniDocument::GetString(std::string_view a, std::string_view b,
                                   std::string_view defaultValue) {
  return Get(Join({a, b}), defaultValue);
}
std::string IniDocument::GetString(std::string_view a, std::string_view b, std::string_view c,
                                   std::string_view defaultValue) {
  return Get(Join({a, b, c}), defaultValue);
}
std::string IniDocument::GetString(std::string_view a, std::string_view b, std::string_view c,
                                   std::string_view d, std::string_view defaultValue) {
  return Get(Join({a, b, c, d}), defaultValue);
}

std::string IniDocument::Peek(std::string_view a, std::string_view b, std::string_view c,
                              std::string_view defaultValue) const {
  auto it = entries_.find(Join({a, b, c}));
  return it == entries_.end() ? std::string(defaultValue) : it->second;
}
std::string IniDocument::Peek(std::string_view a, std::string_view b, std::string_view c,
                              std::string_view d, std::string_view defaultValue) const {
  auto it = entries_.find(Join({a, b, c, d}));
  return it == entries_.end() ? std::string(defaultValue) : it->second;
}
int32_t IniDocument::PeekInt(std::string_view a, std::string_view b, std::string_view c) const {
  return AtoI(Peek(a, b, c, {}));
}

int32_t IniDocument::GetInt(std::string_view a, std::string_view b) {
  return AtoI(Get(Join({a, b}), {}));
}
int32_t IniDocument::GetInt(std::string_view a, std::string_view b, std::string_view c) {
  return AtoI(Get(Join({a, b, c}), {}));
}
int32_t IniDocument::GetInt(std::string_view a, std::string_view b, std::string_view c,
                            std::string_view d) {
  return AtoI(Get(Join({a, b, c, d}), {}));
}

void IniDocument::LoadText(std::string_view text) {
  // A file saved by a Windows editor may begin with the UTF-8 byte-order mark; it is no part of
  // the first key.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return;  // an empty line ends the reading
    // The first character is taken to be the opening quote and the three after the key path to
    // be the separator, whatever they are: no line is rejected.
    std::string_view key = UpToQuote(line, 1);
    std::string_view value = UpToQuote(line, key.size() + 4);
    entries_[std::string(key)] = std::string(value);
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

Status IniDocument::Load(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return Fail(std::filesystem::exists(path, ec) ? ErrorKind::Unreadable : ErrorKind::NotFound,
                "Unable to open " + path);
  Result<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return bytes.failure();
  if (size_t lines = LinesRead(*bytes); lines > kMaxProjectLines)
    return Fail(ErrorKind::Refused,
                StrPrintf("The file has %zu lines; a project file may hold at most %zu", lines,
                          kMaxProjectLines));
  IniDocument read;
  read.LoadText(*bytes);
  // A project's values are paths, names and short commands; one of megabytes would travel on
  // into the person's settings file and every QC. Such a file is refused whole.
  for (const auto& [key, value] : read.entries_)
    if (value.size() > kMaxStoredValueBytes)
      return Fail(ErrorKind::Refused,
                  StrPrintf("The value of %s is %zu bytes long; a project value may hold at most "
                            "%zu bytes",
                            key.c_str(), value.size(), kMaxStoredValueBytes));
  for (auto& [key, value] : read.entries_) entries_[key] = std::move(value);
  return Ok();
}

std::string IniDocument::SaveText() const {
  std::string text;
  for (const auto& [key, value] : entries_) {
    text += '"';
    text += key;
    text += "\" \"";
    text += value;
    text += "\"\r\n";
  }
  return text;
}

Status IniDocument::Save(const std::string& path) const {
  // The new file is renamed over the old one, which only the folder's permissions govern; an
  // existing file that cannot be opened for writing (a read-only project) is refused as a plain
  // rewrite would refuse it. Opening it for update changes nothing.
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file)
      return Fail(ErrorKind::Io,
                  StrPrintf("Unable to write %s: %s", path.c_str(), std::strerror(errno)));
    std::fclose(file);
  }
  return WriteFileAtomically(path, SaveText());
}

}  // namespace kw

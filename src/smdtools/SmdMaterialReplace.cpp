// The material rename over the file's own bytes, and the rewrite of the file around it.
#include "smdtools/SmdMaterialReplace.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "common/Format.h"
#include "common/RegularFile.h"
#include "smdtools/FileRewrite.h"
#include "smdtools/SmdLineReader.h"
#include "smdtools/SmdStructure.h"
#include "smdtools/SmdTokens.h"

namespace kw {
namespace {

constexpr size_t kMaxRead = SmdLineReader::kMaxLine;

// What the line reader's view of a read gives SmdLineText: the read without its line end (a
// carriage return + line feed, or a line feed), cut at a NUL.
std::string_view LineOfRead(std::string_view read) {
  // A read holds a line feed only as its last byte, and a carriage return before it belongs to
  // that line end.
  if (!read.empty() && read.back() == '\n') {
    read.remove_suffix(1);
    if (!read.empty() && read.back() == '\r') read.remove_suffix(1);
  }
  const size_t nul = read.find('\0');
  return SmdLineText(nul == std::string_view::npos ? read : read.substr(0, nul));
}

SmdReplaceResult Failure(SmdReplaceFailure failure, std::string reason) {
  SmdReplaceResult result;
  result.failure = failure;
  result.reason = std::move(reason);
  return result;
}

// A link is followed, so that the file it names is rewritten and the link itself stays.
std::string FileToRewrite(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  std::filesystem::path target = std::filesystem::canonical(path, ec);
  return ec ? path : target.string();
}

}  // namespace

Result<uint64_t> CopyRenamingMaterial(BlockSource& source, std::string_view oldText,
                                      std::string_view newText, ByteSink& out) {
  if (oldText.empty()) return Fail(ErrorKind::Refused, "No material to rename");
  SmdStructure structure;
  std::string raw;
  size_t pos = 0;     // start of the next read
  size_t copied = 0;  // bytes of raw already handed to out
  uint64_t renamed = 0;
  bool ended = false;
  for (;;) {
    // A read must be decided on whole: keep one more byte than a read can hold ahead.
    while (!ended && raw.size() - pos <= kMaxRead) {
      out.Write(std::string_view(raw).substr(copied, pos - copied));
      raw.erase(0, pos);
      pos = copied = 0;
      if (source.Append(raw) == 0) ended = true;
      if (source.Failed())
        return Fail(ErrorKind::Unreadable,
                    StrPrintf("Reading stopped: %s", std::strerror(source.Errno())));
    }
    if (pos == raw.size()) break;
    const size_t length = RawReadLength(raw, pos);
    const std::string_view line = LineOfRead(std::string_view(raw).substr(pos, length));
    pos += length;
    if (structure.Next(line) != SmdLineRole::Material) continue;
    std::string_view name;
    if (!SmdTokens(line).Next(kSpaceTabReturn, name) || name != oldText) continue;
    const size_t at = static_cast<size_t>(name.data() - raw.data());
    out.Write(std::string_view(raw).substr(copied, at - copied));
    out.Write(newText);
    copied = at + name.size();
    ++renamed;
    if (out.Failed()) return Fail(ErrorKind::Io, "Writing stopped");
  }
  out.Write(std::string_view(raw).substr(copied));
  if (out.Failed()) return Fail(ErrorKind::Io, "Writing stopped");
  return renamed;
}

SmdReplaceResult ReplaceInSmdFile(const std::string& path, std::string_view oldText,
                                  std::string_view newText) {
  OpenedFile opened = OpenRegularFile(path);
  // The message for a file that cannot be opened is the bare one; later failures say more.
  if (!opened.file) return Failure(SmdReplaceFailure::CannotRead, opened.notRegularReason);
  if (opened.status.st_size == 0) return Failure(SmdReplaceFailure::EmptyFile, {});

  Result<std::unique_ptr<FileRewrite>> rewrite =
      FileRewrite::Begin(FileToRewrite(path), opened.status);
  if (!rewrite) return Failure(SmdReplaceFailure::CannotWrite, rewrite.error());

  BlockSource source(opened.file.get());
  Result<uint64_t> copied = CopyRenamingMaterial(source, oldText, newText, **rewrite);
  // Returning without a commit drops the rewrite, which removes its temporary file: the
  // original is untouched.
  if (!copied) {
    if (source.Failed()) return Failure(SmdReplaceFailure::CannotRead, copied.error());
    std::string reason = copied.error();
    // A rewrite that lost a write never renames on Commit; it only names the cause.
    if ((*rewrite)->Failed())
      if (Status committed = (*rewrite)->Commit(); !committed) reason = committed.error();
    return Failure(SmdReplaceFailure::CannotWrite, reason);
  }
  SmdReplaceResult result;
  result.replacements = *copied;
  if (result.replacements == 0) return result;  // nothing to change: the file is left alone
  opened.file.reset();                          // Windows renames over no file that is still open
  if (Status committed = (*rewrite)->Commit(); !committed)
    return Failure(SmdReplaceFailure::CannotWrite, committed.error());
  return result;
}

}  // namespace kw

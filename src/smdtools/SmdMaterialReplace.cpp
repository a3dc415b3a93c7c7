// The streaming replacement and its safe rewrite of the file (temporary file, then rename).
#include "smdtools/SmdMaterialReplace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "common/Format.h"

namespace kw {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A link is followed, so that the file it names is rewritten and the link itself stays.
std::string FileToRewrite(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  std::filesystem::path target = std::filesystem::canonical(path, ec);
  return ec ? path : target.string();
}

// The new text reaches the file through a temporary file renamed over it, which the folder's
// permissions alone allow; a file that cannot be opened for writing (a read-only one) must still
// be refused, as the plain rewrite would have refused it. Opening for update changes nothing.
std::string WriteRefusal(const std::string& path) {
  FilePtr file(std::fopen(path.c_str(), "r+b"));
  return file ? std::string() : std::strerror(errno);
}

SmdReplaceResult Failure(SmdReplaceFailure failure, std::string reason) {
  SmdReplaceResult result;
  result.failure = failure;
  result.reason = std::move(reason);
  return result;
}

}  // namespace

Result<uint64_t> CopyReplacing(TextModeSource& source, std::string_view oldText,
                               std::string_view newText, TextWriter& out) {
  if (oldText.empty()) return Fail("No text to replace");
  std::string work;
  size_t pos = 0;
  uint64_t replacements = 0;
  bool ended = false;
  while (!ended) {
    work.erase(0, pos);
    pos = 0;
    if (source.Append(work) == 0) ended = true;
    if (source.Failed())
      return Fail(StrPrintf("Reading stopped: %s", std::strerror(source.Errno())));
    const std::string_view text(work);
    for (size_t found; (found = text.find(oldText, pos)) != std::string_view::npos;) {
      out.Write(text.substr(pos, found - pos));
      out.Write(newText);
      pos = found + oldText.size();
      ++replacements;
    }
    // The tail that could still begin an occurrence waits for the next block.
    const size_t keep = ended ? 0 : std::min(text.size(), oldText.size() - 1);
    const size_t safe = std::max(pos, text.size() - keep);
    out.Write(text.substr(pos, safe - pos));
    pos = safe;
    if (out.Failed()) return Fail("Writing stopped");  // Close() names the cause
  }
  return replacements;
}

SmdReplaceResult ReplaceInSmdFile(const std::string& path, std::string_view oldText,
                                  std::string_view newText) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  // The message for a file that cannot be opened is the bare one; later failures say more.
  if (!file) return Failure(SmdReplaceFailure::CannotRead, {});
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status))
    return Failure(SmdReplaceFailure::CannotRead, std::strerror(EISDIR));
  const uintmax_t length = std::filesystem::file_size(path, ec);
  if (ec) return Failure(SmdReplaceFailure::CannotRead, ec.message());
  if (length == 0) return Failure(SmdReplaceFailure::EmptyFile, {});

  const std::string target = FileToRewrite(path);
  if (std::string refusal = WriteRefusal(target); !refusal.empty())
    return Failure(SmdReplaceFailure::CannotWrite, refusal);
  auto writer = TextWriter::Create(target, WriteMode::Atomic);
  if (!writer) return Failure(SmdReplaceFailure::CannotWrite, writer.error());

  TextModeSource source(file.get());
  Result<uint64_t> copied = CopyReplacing(source, oldText, newText, **writer);
  if (!copied) {
    // Returning drops the writer, which removes its temporary file: the original is untouched.
    if (source.Failed()) return Failure(SmdReplaceFailure::CannotRead, copied.error());
    if ((*writer)->Failed()) {
      Status closed = (*writer)->Close();  // a failed writer never renames; it names the cause
      return Failure(SmdReplaceFailure::CannotWrite, closed ? copied.error() : closed.error());
    }
    return Failure(SmdReplaceFailure::CannotWrite, copied.error());
  }
  Status closed = (*writer)->Close();  // renames into place only when every byte was written
  if (!closed) return Failure(SmdReplaceFailure::CannotWrite, closed.error());

  // The new file was created afresh: give it the permissions the person's file had.
  std::filesystem::permissions(target, status.permissions(), ec);
  SmdReplaceResult result;
  result.replacements = *copied;
  return result;
}

}  // namespace kw

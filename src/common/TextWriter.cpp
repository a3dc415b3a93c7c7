#include "common/TextWriter.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/Format.h"

namespace kw {
namespace {

constexpr size_t kFlushThreshold = 1 << 16;
constexpr size_t kDirectWrite = 1 << 14;

}  // namespace

TextWriter::TextWriter(std::string* memory) : memory_(memory) {}

TextWriter::TextWriter(ReplacingFile file, std::string path)
    : replacing_(std::move(file)), file_(replacing_.File()), path_(std::move(path)) {
  buffer_.reserve(kFlushThreshold);
}

// The ReplacingFile member removes the temporary file of a writer that was never closed.
TextWriter::~TextWriter() = default;

Result<std::unique_ptr<TextWriter>> TextWriter::Create(const std::string& path) {
  Result<ReplacingFile> file = ReplacingFile::Create(path);
  if (!file) return file.failure();
  // The writer keeps its own buffer; a second one in stdio would only split and copy its writes.
  std::setvbuf(file->File(), nullptr, _IONBF, 0);
  return std::unique_ptr<TextWriter>(new TextWriter(std::move(*file), path));
}

TextWriter& TextWriter::Write(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      WriteRaw(text.substr(start));
      break;
    }
    WriteRaw(text.substr(start, nl - start));
    WriteRaw("\r\n");
    start = nl + 1;
  }
  return *this;
}

TextWriter& TextWriter::WriteRaw(std::string_view bytes) {
  bytesWritten_ += bytes.size();
  if (memory_) {
    if (!Spend(bytes.size())) return *this;
    memory_->append(bytes);
    return *this;
  }
  if (!file_) {  // written after Close()
    failed_ = true;
    return *this;
  }
  // A large piece goes to the file as it is, after what the buffer holds: the big writers hand
  // over pieces of many kilobytes, and copying them once more costs more than a write call.
  if (bytes.size() >= kDirectWrite) {
    Flush();
    if (!Spend(bytes.size())) return *this;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) NoteWriteError();
    return *this;
  }
  if (buffer_.size() + bytes.size() > kFlushThreshold) Flush();
  buffer_.append(bytes);
  return *this;
}

TextWriter& TextWriter::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VStrPrintf(format, args);
  va_end(args);
  return Write(text);
}

void TextWriter::NoteWriteError() {
  if (!failed_) writeErrno_ = errno;
  failed_ = true;
}

bool TextWriter::Spend(size_t bytes) {
  if (overBudget_) return false;
  if (!budget_ || budget_->Spend(static_cast<int64_t>(bytes))) return true;
  overBudget_ = true;
  failed_ = true;
  return false;
}

void TextWriter::Flush() {
  if (!file_ || buffer_.empty()) return;
  if (!Spend(buffer_.size())) {
    buffer_.clear();
    return;
  }
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) NoteWriteError();
  buffer_.clear();
}

Status TextWriter::Close() {
  if (closed_) return Ok();
  closed_ = true;
  if (!memory_) Flush();
  file_ = nullptr;
  if (overBudget_) {
    if (!memory_) (void)replacing_.Commit(false);
    return Fail(ErrorKind::Refused,
                StrPrintf("Unable to write %s: the job's output budget of %lld bytes is used up",
                          path_.c_str(), static_cast<long long>(budget_->limit)));
  }
  if (memory_) return Ok();
  if (failed_) {
    const int saved = writeErrno_ ? writeErrno_ : EIO;
    (void)replacing_.Commit(false);
    return Fail(ErrorKind::Io,
                StrPrintf("Unable to write %s: %s", path_.c_str(), std::strerror(saved)));
  }
  Status committed = replacing_.Commit(true);
  if (!committed) failed_ = true;
  return committed;
}

Status WriteFileAtomically(const std::string& path, std::string_view bytes) {
  auto writer = TextWriter::Create(path);
  if (!writer) return writer.failure();
  (*writer)->WriteRaw(bytes);
  return (*writer)->Close();
}

Result<std::string> ReadWholeFile(const std::string& path) {
  // A folder opens as a stream that reads as empty; it is no file to read.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    return Fail(ErrorKind::Unreadable, StrPrintf("Unable to open %s", path.c_str()));
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return Fail(std::filesystem::exists(path, ec) ? ErrorKind::Unreadable : ErrorKind::NotFound,
                StrPrintf("Unable to open %s", path.c_str()));
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(ErrorKind::Unreadable, StrPrintf("Unable to read %s", path.c_str()));
  return data;
}

}  // namespace kw

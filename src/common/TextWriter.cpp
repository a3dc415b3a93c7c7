#include "common/TextWriter.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "common/Format.h"

namespace kw {
namespace {

constexpr size_t kFlushThreshold = 1 << 16;
constexpr size_t kDirectWrite = 1 << 14;

std::string TempPathBeside(const std::string& path) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  return path + ".kwtmp" + std::to_string(rng() % 1000000000ULL);
}

}  // namespace

TextWriter::TextWriter(std::string* memory) : memory_(memory) {}

TextWriter::TextWriter(std::FILE* file, std::string path, std::string tempPath)
    : file_(file), path_(std::move(path)), tempPath_(std::move(tempPath)) {
  buffer_.reserve(kFlushThreshold);
}

TextWriter::~TextWriter() {
  if (!closed_) {
    if (!tempPath_.empty()) {
      if (file_) std::fclose(file_);
      std::error_code ec;
      std::filesystem::remove(tempPath_, ec);
    } else {
      (void)Close();
    }
  }
}

Result<std::unique_ptr<TextWriter>> TextWriter::Create(const std::string& path, WriteMode mode) {
  std::string temp = mode == WriteMode::Atomic ? TempPathBeside(path) : std::string();
  const std::string& openPath = temp.empty() ? path : temp;
  std::FILE* file = std::fopen(openPath.c_str(), "wb");
  if (!file) return Fail(StrPrintf("Unable to create %s: %s", path.c_str(), std::strerror(errno)));
  // The writer keeps its own buffer; a second one in stdio would only split and copy its writes.
  std::setvbuf(file, nullptr, _IONBF, 0);
  return std::unique_ptr<TextWriter>(new TextWriter(file, path, std::move(temp)));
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
    memory_->append(bytes);
    return *this;
  }
  // A large piece goes to the file as it is, after what the buffer holds: the big writers hand
  // over pieces of many kilobytes, and copying them once more costs more than a write call.
  if (bytes.size() >= kDirectWrite) {
    Flush();
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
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

void TextWriter::Flush() {
  if (!file_ || buffer_.empty()) return;
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) failed_ = true;
  buffer_.clear();
}

Status TextWriter::Close() {
  if (closed_) return Ok();
  closed_ = true;
  if (memory_) return Ok();
  Flush();
  if (std::fflush(file_) != 0) failed_ = true;
  int saved = errno;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_) {
    if (!tempPath_.empty()) {
      std::error_code ec;
      std::filesystem::remove(tempPath_, ec);
    }
    return Fail(StrPrintf("Unable to write %s: %s", path_.c_str(), std::strerror(saved)));
  }
  if (!tempPath_.empty()) {
    std::error_code ec;
    std::filesystem::rename(tempPath_, path_, ec);
    if (ec) {
      std::filesystem::remove(tempPath_, ec);
      return Fail(StrPrintf("Unable to replace %s: %s", path_.c_str(), ec.message().c_str()));
    }
  }
  return Ok();
}

Status WriteFileAtomically(const std::string& path, std::string_view bytes) {
  auto writer = TextWriter::Create(path, WriteMode::Atomic);
  if (!writer) return Fail(writer.error());
  (*writer)->WriteRaw(bytes);
  return (*writer)->Close();
}

Result<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(StrPrintf("Unable to open %s", path.c_str()));
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(StrPrintf("Unable to read %s", path.c_str()));
  return data;
}

}  // namespace kw

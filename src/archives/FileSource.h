// FileSource: a ByteSource on a file of the disk, read with pread so that threads share it.
#pragma once

#include <memory>
#include <string>

#include "archives/ByteSource.h"

namespace kw {

class FileSource final : public ByteSource {
 public:
  // Opens path for reading; `name` is what messages call it (the file name, usually).
  static Result<std::shared_ptr<FileSource>> Open(const std::string& path, std::string name);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  int64_t Size() const override { return size_; }
  Status ReadAt(int64_t offset, std::span<uint8_t> out) const override;
  const std::string& Name() const override { return name_; }
  // The open descriptor, for copies that go from file to file without a buffer of ours.
  int Descriptor() const { return fd_; }

 private:
  FileSource(int fd, int64_t size, std::string name)
      : fd_(fd), size_(size), name_(std::move(name)) {}

  int fd_ = -1;
  int64_t size_ = 0;
  std::string name_;
};

}  // namespace kw

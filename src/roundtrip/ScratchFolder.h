// Scratch folders of a round trip: a fresh folder under the system's temporary folder, removed
// when its owner ends (unless it was given by the caller), and the compiled model found in a
// scratch game without regard to letter case (the compiler under wine may change it).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/Result.h"

namespace kw {

class ScratchFolder {
 public:
  // A given folder is made if missing and kept; an empty one is made fresh and removed.
  static Result<ScratchFolder> Make(const std::string& given);
  ScratchFolder(ScratchFolder&& other) noexcept;
  ScratchFolder& operator=(ScratchFolder&&) = delete;
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  const std::filesystem::path& path() const { return path_; }

 private:
  ScratchFolder(std::filesystem::path path, bool owned) : path_(std::move(path)), owned_(owned) {}
  std::filesystem::path path_;
  bool owned_ = false;
};

// <folder>/<relative>, each part matched without regard to letter case; nothing when absent.
std::optional<std::filesystem::path> FindIgnoringCase(const std::filesystem::path& folder,
                                                      const std::string& relative);

}  // namespace kw

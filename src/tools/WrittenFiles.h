// The files a tool is expected to write, found without regard to letter case (under wine a tool
// may write "crate01.mdl" lower-cased beside "Crate01.dx90.vtx"), and told apart from what was
// there before the run by their modification time and size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kw {

class WrittenFilesWatch {
 public:
  // Watches the files under root whose path relative to root, compared without regard to letter
  // case, is relativeStem followed by "." and anything: "models/props/crate01" stands for
  // "models/Props/crate01.mdl", "models/props/Crate01.dx90.vtx", ...
  // With numberedToo the stem may also be followed by digits before the "." ("anim000.tga", as
  // a tool writes the frames of an animation).
  WrittenFilesWatch(std::string root, std::string relativeStem, bool numberedToo = false);

  // The watched files that are new or changed since the watch began, as paths relative to root
  // with "/" separators, sorted.
  std::vector<std::string> Written() const;

 private:
  struct Stamp {
    std::filesystem::file_time_type time;
    uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  std::map<std::string, Stamp> Scan() const;

  std::string root_;
  std::string relativeStem_;
  bool numberedToo_;
  std::map<std::string, Stamp> before_;
};

// True when the path's file name ends with extension (".mdl"), letter case aside.
bool HasExtensionIgnoringCase(const std::string& path, const std::string& extension);

}  // namespace kw

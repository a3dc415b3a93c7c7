// The block states of an SMD, keyed on the first characters of each line (case-sensitive).
#include "smdtools/SmdStructure.h"

#include <cstring>

namespace kw {
namespace {

// Tells a caller what each SMD line is by tracking the block it falls in. Keywords match as
// prefixes from the first character, so a line must pass through SmdLineText first, or leading
// spaces would hide them. Next needs every line in file order, since its answer depends on the
// earlier ones.
bool StartsWith(std::string_view line, std::string_view keyword) {
  return line.size() >= keyword.size() &&
         std::memcmp(line.data(), keyword.data(), keyword.size()) == 0;
}

}  // namespace

std::string_view SmdLineText(std::string_view read) {
  size_t spaces = 0;
  while (spaces < read.size() && read[spaces] == ' ') ++spaces;
  read.remove_prefix(spaces);
  if (!read.empty() && read.back() == '\n') read.remove_suffix(1);
  return read;
}

SmdLineRole SmdStructure::Next(std::string_view line) {
  switch (state_) {
    case State::Outside:
      if (StartsWith(line, "triangles"))
        state_ = State::Triangles;
      else if (StartsWith(line, "nodes"))
        state_ = State::Nodes;
      else if (StartsWith(line, "skeleton"))
        state_ = State::Skeleton;
      return SmdLineRole::Other;
    case State::Nodes:
      if (!StartsWith(line, "end")) return SmdLineRole::Node;
      state_ = State::Outside;
      return SmdLineRole::Other;
    case State::Skeleton:
      if (StartsWith(line, "time")) return SmdLineRole::Time;
      if (!StartsWith(line, "end")) return SmdLineRole::SkeletonBone;
      state_ = State::Outside;
      return SmdLineRole::Other;
    case State::Triangles: {
      const int position = triangleLine_;
      // The position moves before the "end" test, so "end" uses one up: after a single full
      // triangle it takes 0 and leaves 1, and the first line of a later block comes out as Vertex.
      triangleLine_ = (triangleLine_ + 1) % 4;
      if (StartsWith(line, "end")) {
        state_ = State::Outside;
        return SmdLineRole::Other;
      }
      return position == 0 ? SmdLineRole::Material : SmdLineRole::Vertex;
    }
  }
  return SmdLineRole::Other;
}

}  // namespace kw

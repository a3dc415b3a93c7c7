// SmdStructure: which part of an SMD a line is (a node, a skeleton line, a triangle's material
// line or one of its vertex lines), followed line by line. The summary reader and the material
// rename share it, so that a rename touches exactly the lines the summary counts as materials.
#pragma once

#include <string_view>

namespace kw {

enum class SmdLineRole {
  Other,         // outside the blocks, or a line that opens or closes one
  Node,          // a bone line of "nodes"
  Time,          // a "time" line of "skeleton"
  SkeletonBone,  // any other line of "skeleton"
  Material,      // the first line of each group of four in "triangles"
  Vertex,        // the other three lines of the group
};

// What the SMD rules look at in one read: its text without the leading spaces (tabs stay) and
// without its line feed. A read without one (the last line of a file, or a piece of a line
// longer than a read) is kept whole.
std::string_view SmdLineText(std::string_view read);

class SmdStructure {
 public:
  // The role of the next line, given as SmdLineText gives it; moves the state on.
  SmdLineRole Next(std::string_view line);

 private:
  enum class State { Outside, Nodes, Skeleton, Triangles };
  State state_ = State::Outside;
  // Position in the group of four of "triangles"; it advances on every line of the block, its
  // "end" included, and is kept when a later "triangles" block begins.
  int triangleLine_ = 0;
};

}  // namespace kw

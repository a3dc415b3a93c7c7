// The vertex lines of an SMD's triangles, read back for the collision tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "decompiler/math/Math3d.h"

namespace kw::test {

struct SmdVertex {
  int bone = -1;
  Vector3 position, normal;
};

// The vertex lines after "triangles", three per triangle.
inline std::vector<SmdVertex> TriangleVertices(const std::string& smd) {
  std::istringstream in(smd);
  std::string line;
  while (std::getline(in, line) && line != "triangles") {
  }
  std::vector<SmdVertex> vertices;
  while (std::getline(in, line) && line != "end") {
    for (int k = 0; k < 3 && std::getline(in, line); ++k) {
      std::istringstream v(line);
      SmdVertex s;
      v >> s.bone >> s.position.x >> s.position.y >> s.position.z >> s.normal.x >> s.normal.y >>
          s.normal.z;
      vertices.push_back(s);
    }
  }
  return vertices;
}

}  // namespace kw::test

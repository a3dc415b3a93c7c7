// The collision file (.phy) part of the test model writer: a description of solids, each a few
// convex hulls given in model inches, and the key-value text, turned into the bytes the model
// compiler would write, with the positions of its records for damaged-file cases.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "decompiler/math/Math3d.h"

namespace kw::test {

struct PhyHull {
  std::vector<Vector3> points;                // inches, model axes
  std::vector<std::array<int, 3>> triangles;  // counter-clockwise seen from outside
  int32_t clientData = 0;
};

struct PhySolid {
  std::vector<PhyHull> hulls;
  bool withSolidHeader = true;  // false: the first file layout, the surface alone
  int16_t modelType = 0;
};

struct PhyDescription {
  int32_t checksum = 0;
  std::vector<PhySolid> solids;
  std::string text;  // written after the solids, followed by a zero byte
};

// Where the records of a built image lie, for tests that damage them.
struct PhyImageLayout {
  std::vector<int64_t> solidSizeFields;         // the i32 before each solid
  std::vector<int64_t> surfaces;                // each solid's compact surface
  std::vector<std::vector<int64_t>> ledges;     // each solid's hull records, in hull order
  std::vector<std::vector<int64_t>> treeNodes;  // each solid's tree nodes, root first
  int64_t textStart = 0;
};

std::vector<uint8_t> BuildPhyImage(const PhyDescription& description,
                                   PhyImageLayout* layout = nullptr);

// Writes <folder>/<base>.phy; returns its path.
std::string WritePhyFile(const PhyDescription& description, const std::string& folder,
                         const std::string& base = "model");

// A box from min to max: 8 points, 12 triangles wound outward.
PhyHull BoxHull(Vector3 min, Vector3 max, int32_t clientData = 0);

}  // namespace kw::test

// Builds collision file images: per solid a compact surface holding the hull records with their
// triangles, one point array shared by the hulls, and a bounding tree whose inner nodes carry a
// hull of their children, as the model compiler lays them out.
#include "support/modelwriter/PhyWriter.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/Paths.h"
#include "decompiler/format/PhyFile.h"
#include "support/modelwriter/Blob.h"

namespace kw::test {
namespace {

PhyPoint ToEngine(const Vector3& p) {
  const float m = 0.0254f;
  return {p.x * m, -p.z * m, p.y * m, 0.0f};
}

// One hull record with its triangles; point indices are offset into the shared array.
int64_t AppendLedge(Blob& b, const PhyHull& hull, int pointBase, bool hasChildren) {
  int64_t at = b.size();
  PhyLedge ledge{};
  ledge.clientData = hull.clientData;
  int64_t size =
      static_cast<int64_t>(sizeof(PhyLedge) + 16 * hull.triangles.size() + 16 * hull.points.size());
  ledge.flagsAndSize = static_cast<uint32_t>(((size / 16) << 8) | (1 << 2) | (hasChildren ? 1 : 0));
  ledge.triangleCount = static_cast<int16_t>(hull.triangles.size());
  b.Append(ledge);
  for (size_t t = 0; t < hull.triangles.size(); ++t) {
    PhyTriangle tri{};
    tri.indices = static_cast<uint32_t>(t);
    for (size_t k = 0; k < 3; ++k)
      tri.edges[k] = static_cast<uint32_t>(hull.triangles[t][k] + pointBase);
    b.Append(tri);
  }
  return at;
}

struct Ledges {
  std::vector<int64_t> hulls;  // one per hull
  std::vector<int64_t> inner;  // hulls of children, for inner tree nodes
};

// Nodes for hulls [lo, hi) at the end of the blob, pre-order; returns the subtree's root.
int64_t AppendTree(Blob& b, const Ledges& ledges, size_t lo, size_t hi, size_t& innerUsed,
                   std::vector<int64_t>& nodes) {
  int64_t at = b.Append(PhyLedgeTreeNode{});
  nodes.push_back(at);
  PhyLedgeTreeNode node{};
  if (hi - lo == 1) {
    node.ledgeOffset = static_cast<int32_t>(ledges.hulls[lo] - at);
  } else {
    node.ledgeOffset = static_cast<int32_t>(ledges.inner[innerUsed++] - at);
    size_t mid = lo + (hi - lo) / 2;
    AppendTree(b, ledges, lo, mid, innerUsed, nodes);
    node.rightNodeOffset =
        static_cast<int32_t>(AppendTree(b, ledges, mid, hi, innerUsed, nodes) - at);
  }
  b.Put(at, node);
  return at;
}

std::vector<uint8_t> BuildSurface(const PhySolid& solid, std::vector<int64_t>* ledgePositions,
                                  std::vector<int64_t>* nodePositions) {
  Blob b;
  b.Append(PhyCompactSurface{});
  Ledges ledges;
  std::vector<int> bases;
  int pointCount = 0;
  for (const PhyHull& hull : solid.hulls) {
    bases.push_back(pointCount);
    ledges.hulls.push_back(AppendLedge(b, hull, pointCount, false));
    pointCount += static_cast<int>(hull.points.size());
  }
  // An inner node's hull: the first hull of its subtree again, marked as having children.
  for (size_t i = 1; i < solid.hulls.size(); ++i)
    ledges.inner.push_back(AppendLedge(b, solid.hulls[0], 0, true));
  int64_t pointsAt = b.size();
  for (const PhyHull& hull : solid.hulls)
    for (const Vector3& p : hull.points) b.Append(ToEngine(p));
  for (int64_t at : ledges.hulls) b.PutInt(at, pointsAt - at);
  for (int64_t at : ledges.inner) b.PutInt(at, pointsAt - at);
  int64_t root = b.size();
  size_t innerUsed = 0;
  if (!solid.hulls.empty()) AppendTree(b, ledges, 0, solid.hulls.size(), innerUsed, *nodePositions);
  PhyCompactSurface head{};
  head.deviationAndSize = static_cast<uint32_t>((b.size() << 8) | 0xf0);
  head.ledgeTreeRootOffset = solid.hulls.empty() ? 0 : static_cast<int32_t>(root);
  std::memcpy(head.id, kPhySurfaceId, 4);
  b.Put(0, head);
  *ledgePositions = ledges.hulls;
  return b.bytes();
}

}  // namespace

std::vector<uint8_t> BuildPhyImage(const PhyDescription& d, PhyImageLayout* layout) {
  PhyImageLayout local;
  PhyImageLayout& l = layout ? *layout : local;
  Blob phy;
  phy.Append(PhyFileHeader{16, 0, static_cast<int32_t>(d.solids.size()), d.checksum});
  for (const PhySolid& solid : d.solids) {
    std::vector<int64_t> ledges, nodes;
    std::vector<uint8_t> surface = BuildSurface(solid, &ledges, &nodes);
    l.solidSizeFields.push_back(phy.Append(int32_t{0}));
    int64_t start = phy.size();
    if (solid.withSolidHeader) {
      PhySolidHeader h{};
      std::memcpy(h.id, kPhySolidId, 4);
      h.version = 0x100;
      h.modelType = solid.modelType;
      h.surfaceSize = static_cast<int32_t>(surface.size());
      h.dragAxisAreas = {1.0f, 1.0f, 1.0f};
      phy.Append(h);
    }
    int64_t surfaceAt = phy.size();
    phy.bytes().insert(phy.bytes().end(), surface.begin(), surface.end());
    phy.PutInt(l.solidSizeFields.back(), phy.size() - start);
    l.surfaces.push_back(surfaceAt);
    for (int64_t& p : ledges) p += surfaceAt;
    for (int64_t& p : nodes) p += surfaceAt;
    l.ledges.push_back(ledges);
    l.treeNodes.push_back(nodes);
  }
  l.textStart = phy.size();
  phy.bytes().insert(phy.bytes().end(), d.text.begin(), d.text.end());
  phy.bytes().push_back(0);
  return phy.bytes();
}

std::string WritePhyFile(const PhyDescription& description, const std::string& folder,
                         const std::string& base) {
  std::string path = JoinPath(folder, base + ".phy");
  std::filesystem::create_directories(folder);
  std::vector<uint8_t> bytes = BuildPhyImage(description);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

PhyHull BoxHull(Vector3 lo, Vector3 hi, int32_t clientData) {
  PhyHull h;
  h.clientData = clientData;
  // Point i has x from bit 0, y from bit 1, z from bit 2.
  for (int i = 0; i < 8; ++i)
    h.points.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
  // Each face counter-clockwise seen from outside, two triangles per face.
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    h.triangles.push_back({f[0], f[1], f[2]});
    h.triangles.push_back({f[0], f[2], f[3]});
  }
  return h;
}

}  // namespace kw::test

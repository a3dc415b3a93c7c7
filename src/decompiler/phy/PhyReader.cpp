#include "decompiler/phy/PhyReader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "decompiler/format/ByteReader.h"
#include "decompiler/format/PhyFile.h"
#include "decompiler/phy/CollisionText.h"
#include "decompiler/phy/KeyValueText.h"

namespace kw {
namespace {

constexpr const char* kLabel = "collision file";

// Reads inside one solid's compact surface, bytes [begin, end) of the file: offsets in a
// surface count from its own records, so a record that strays out of its surface is refused
// even where it would still lie inside the file.
class SurfaceBytes {
 public:
  SurfaceBytes(const ByteReader& file, int64_t begin, int64_t end, int solid)
      : file_(file), begin_(begin), end_(end), solid_(solid) {}

  int64_t size() const { return end_ - begin_; }

  template <class T>
  Result<T> Read(int64_t pos, std::string_view what) const {
    if (!Inside(pos, 1, sizeof(T)))
      return Fail(ErrorKind::Damaged, Outside(what, pos, 1, sizeof(T)));
    return file_.Read<T>(pos, what);
  }
  // `what` must be a string literal (the array keeps it for its messages).
  template <class T>
  Result<RecordArray<T>> Array(int64_t pos, int64_t count, std::string_view what) const {
    if (count > 0 && !Inside(pos, count, sizeof(T)))
      return Fail(ErrorKind::Damaged, Outside(what, pos, count, sizeof(T)));
    return file_.Array<T>(pos, count, what);
  }
  std::string Problem(std::string_view text) const {
    return std::string(kLabel) + ": solid " + std::to_string(solid_) + ": " + std::string(text);
  }

 private:
  bool Inside(int64_t pos, int64_t count, int64_t elementSize) const {
    // Contains rules out overflow before the end of the run is worked out.
    return pos >= begin_ && file_.Contains(pos, count, elementSize) &&
           pos + count * elementSize <= end_;
  }
  std::string Outside(std::string_view what, int64_t pos, int64_t count,
                      int64_t elementSize) const {
    std::string m = std::string(what);
    if (count != 1)
      m += " (" + std::to_string(count) + " x " + std::to_string(elementSize) + " bytes)";
    return Problem(m + " at offset " + std::to_string(pos) + " lies outside its surface (offsets " +
                   std::to_string(begin_) + " to " + std::to_string(end_) + ")");
  }

  const ByteReader& file_;
  int64_t begin_, end_;
  int solid_;
};

Vector3 ToModelUnits(const PhyPoint& p) {
  // The engine's y axis points down and its z axis forward of the model's y.
  return {p.x * kInchesPerMetre, p.z * kInchesPerMetre, -p.y * kInchesPerMetre};
}

Result<CollisionHull> ReadHull(const SurfaceBytes& surface, int64_t ledgePos) {
  Result<PhyLedge> ledge = surface.Read<PhyLedge>(ledgePos, "hull");
  if (!ledge) return ledge.failure();
  if (ledge->triangleCount < 0)
    return Fail(ErrorKind::Damaged, surface.Problem("a hull gives a negative triangle count (" +
                                                    std::to_string(ledge->triangleCount) + ")"));
  Result<RecordArray<PhyTriangle>> triangles = surface.Array<PhyTriangle>(
      ledgePos + static_cast<int64_t>(sizeof(PhyLedge)), ledge->triangleCount, "hull triangles");
  if (!triangles) return triangles.failure();
  int maxPoint = -1;
  for (const Rec<PhyTriangle>& t : *triangles)
    for (uint32_t edge : t->edges) maxPoint = std::max(maxPoint, EdgeStartPoint(edge));
  Result<RecordArray<PhyPoint>> points =
      surface.Array<PhyPoint>(ledgePos + ledge->pointOffset, int64_t{maxPoint} + 1, "hull points");
  if (!points) return points.failure();

  // The surface's point array is shared by its hulls; each hull keeps the points it uses, in
  // the order of the array.
  std::vector<int32_t> remap(static_cast<size_t>(maxPoint + 1), -1);
  for (const Rec<PhyTriangle>& t : *triangles)
    for (uint32_t edge : t->edges) remap[static_cast<size_t>(EdgeStartPoint(edge))] = 0;
  CollisionHull hull;
  hull.clientData = ledge->clientData;
  for (size_t i = 0; i < remap.size(); ++i) {
    if (remap[i] < 0) continue;
    remap[i] = static_cast<int32_t>(hull.points.size());
    hull.points.push_back(ToModelUnits((*points)[static_cast<int64_t>(i)].data));
  }
  for (const Rec<PhyTriangle>& t : *triangles) {
    std::array<int32_t, 3> corners{};
    for (size_t k = 0; k < 3; ++k)
      corners[k] = remap[static_cast<size_t>(EdgeStartPoint(t->edges[k]))];
    hull.triangles.push_back(corners);
  }
  return hull;
}

// The leaves of the bounding tree, left before right: the hulls in the order they were built.
Result<std::vector<int64_t>> HullPositions(const SurfaceBytes& surface, int64_t root) {
  std::vector<int64_t> leaves;
  std::vector<int64_t> pending = {root};
  // A sound tree has no more nodes than its surface holds; more means the offsets loop.
  const int64_t maxNodes = surface.size() / static_cast<int64_t>(sizeof(PhyLedgeTreeNode));
  int64_t visited = 0;
  while (!pending.empty()) {
    int64_t pos = pending.back();
    pending.pop_back();
    if (++visited > maxNodes)
      return Fail(ErrorKind::Damaged,
                  surface.Problem("its tree of hulls has more nodes than its surface can hold"));
    Result<PhyLedgeTreeNode> node = surface.Read<PhyLedgeTreeNode>(pos, "hull tree node");
    if (!node) return node.failure();
    if (node->rightNodeOffset == 0) {
      leaves.push_back(pos + node->ledgeOffset);
      continue;
    }
    pending.push_back(pos + node->rightNodeOffset);
    pending.push_back(pos + static_cast<int64_t>(sizeof(PhyLedgeTreeNode)));
  }
  return leaves;
}

Result<CollisionSolid> ReadSolid(const ByteReader& file, int64_t begin, int64_t end, int number) {
  CollisionSolid solid;
  SurfaceBytes whole(file, begin, end, number);
  int64_t surfaceBegin = begin;
  int64_t surfaceEnd = end;
  Result<PhySolidHeader> header = whole.Read<PhySolidHeader>(begin, "solid header");
  if (header && std::memcmp(header->id, kPhySolidId, 4) == 0) {
    if (header->modelType != kPhyModelTypeCompactSurface)
      return Fail(ErrorKind::Refused,
                  whole.Problem("it is stored as model type " + std::to_string(header->modelType) +
                                ", not as a compact surface, and cannot be read"));
    surfaceBegin = begin + static_cast<int64_t>(sizeof(PhySolidHeader));
    if (header->surfaceSize < 0 || header->surfaceSize > end - surfaceBegin)
      return Fail(ErrorKind::Damaged,
                  whole.Problem("its surface of " + std::to_string(header->surfaceSize) +
                                " bytes does not fit the solid's " + std::to_string(end - begin)));
    surfaceEnd = surfaceBegin + header->surfaceSize;
  } else {
    solid.hasSolidHeader = false;
  }
  SurfaceBytes surface(file, surfaceBegin, surfaceEnd, number);
  Result<PhyCompactSurface> head = surface.Read<PhyCompactSurface>(surfaceBegin, "surface");
  if (!head) return head.failure();
  if (std::memcmp(head->id, kPhySurfaceId, 4) != 0)
    return Fail(ErrorKind::Damaged,
                whole.Problem("it holds no compact surface (no \"IVPS\" mark)"));
  Result<std::vector<int64_t>> hulls =
      HullPositions(surface, surfaceBegin + head->ledgeTreeRootOffset);
  if (!hulls) return hulls.failure();
  for (int64_t pos : *hulls) {
    Result<CollisionHull> hull = ReadHull(surface, pos);
    if (!hull) return hull.failure();
    solid.hulls.push_back(std::move(*hull));
  }
  return solid;
}

}  // namespace

Result<CollisionModel> LoadCollisionModel(std::span<const uint8_t> image) {
  ByteReader file(image, kLabel);
  Result<PhyFileHeader> header = file.Read<PhyFileHeader>(0, "header");
  if (!header) return header.failure();
  const std::string label(kLabel);
  if (header->size < static_cast<int32_t>(sizeof(PhyFileHeader)) || header->size > file.size())
    return Fail(ErrorKind::Damaged,
                label + ": the header gives its own size as " + std::to_string(header->size) +
                    " bytes, outside 16 to the file's " + std::to_string(file.size()));
  // Each solid takes at least its 4-byte size, so the count can be checked before any loop.
  if (header->solidCount < 0 || header->solidCount > (file.size() - header->size) / 4)
    return Fail(ErrorKind::Damaged,
                label + ": the header names " + std::to_string(header->solidCount) +
                    " solids, more than its " + std::to_string(file.size()) + " bytes can hold");
  CollisionModel model;
  model.checksum = header->checksum;
  int64_t pos = header->size;
  for (int i = 0; i < header->solidCount; ++i) {
    Result<int32_t> size = file.Read<int32_t>(pos, "solid size");
    if (!size) return size.failure();
    if (*size < 0 || !file.Contains(pos + 4, *size, 1))
      return Fail(ErrorKind::Damaged,
                  label + ": solid " + std::to_string(i) + " of " + std::to_string(*size) +
                      " bytes at offset " + std::to_string(pos + 4) +
                      " runs past the end of the file (" + std::to_string(file.size()) + " bytes)");
    Result<CollisionSolid> solid = ReadSolid(file, pos + 4, pos + 4 + *size, i);
    if (!solid) return solid.failure();
    model.solids.push_back(std::move(*solid));
    pos += 4 + *size;
  }
  // The text runs from the last solid to the end of the file or its first zero byte.
  std::string_view text(reinterpret_cast<const char*>(image.data()) + pos,
                        static_cast<size_t>(file.size() - pos));
  text = text.substr(0, text.find('\0'));
  Result<std::vector<KeyValueNode>> nodes = ParseKeyValueText(text);
  if (!nodes) return Fail(nodes.kind(), label + ": text section: " + nodes.error());
  Result<CollisionText> sorted = ReadCollisionText(*nodes, header->solidCount);
  if (!sorted) return Fail(sorted.kind(), label + ": " + sorted.error());
  model.text = std::move(*sorted);
  return model;
}

}  // namespace kw

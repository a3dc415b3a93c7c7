// PointTree: a k-d tree over a fixed set of points, for the nearest-match comparisons of the
// diff (vertices, triangle centres): building it sorts once, and each query visits only the few
// cells near the point, so matching two large meshes costs n log n, not n squared.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "decompiler/math/Math3d.h"

namespace kw {

class PointTree {
 public:
  explicit PointTree(std::vector<Vector3> points);

  bool empty() const { return points_.empty(); }
  struct Nearest {
    int64_t index = -1;  // -1 when the tree is empty
    float distance = 0;
  };
  // The point nearest to p.
  Nearest NearestTo(const Vector3& p) const;
  // Calls visit(index, distance) for every point within radius of p.
  void Within(const Vector3& p, float radius,
              const std::function<void(int64_t, float)>& visit) const;

 private:
  struct Node {
    int64_t point;        // into points_
    int32_t axis;         // 0, 1, 2; -1 for a leaf without children
    int64_t left, right;  // into nodes_; -1 for none
  };
  int64_t Build(std::vector<int64_t>& order, size_t from, size_t to, int depth);
  void Search(int64_t node, const Vector3& p, Nearest& best) const;
  void Collect(int64_t node, const Vector3& p, float radius,
               const std::function<void(int64_t, float)>& visit) const;

  std::vector<Vector3> points_;
  std::vector<Node> nodes_;
  int64_t root_ = -1;
};

}  // namespace kw

#include "modeldiff/PointTree.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kw {
namespace {

float SquaredDistance(const Vector3& a, const Vector3& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return x * x + y * y + z * z;
}

}  // namespace

PointTree::PointTree(std::vector<Vector3> points) : points_(std::move(points)) {
  std::vector<int64_t> order(points_.size());
  std::iota(order.begin(), order.end(), int64_t{0});
  nodes_.reserve(points_.size());
  root_ = Build(order, 0, order.size(), 0);
}

int64_t PointTree::Build(std::vector<int64_t>& order, size_t from, size_t to, int depth) {
  if (from >= to) return -1;
  const int axis = depth % 3;
  const size_t mid = from + (to - from) / 2;
  std::nth_element(order.begin() + static_cast<std::ptrdiff_t>(from),
                   order.begin() + static_cast<std::ptrdiff_t>(mid),
                   order.begin() + static_cast<std::ptrdiff_t>(to), [&](int64_t x, int64_t y) {
                     return points_[static_cast<size_t>(x)][axis] <
                            points_[static_cast<size_t>(y)][axis];
                   });
  const int64_t at = static_cast<int64_t>(nodes_.size());
  nodes_.push_back({order[mid], axis, -1, -1});
  const int64_t left = Build(order, from, mid, depth + 1);
  const int64_t right = Build(order, mid + 1, to, depth + 1);
  nodes_[static_cast<size_t>(at)].left = left;
  nodes_[static_cast<size_t>(at)].right = right;
  return at;
}

PointTree::Nearest PointTree::NearestTo(const Vector3& p) const {
  Nearest best;
  best.distance = INFINITY;  // squared while searching
  Search(root_, p, best);
  if (best.index >= 0) best.distance = std::sqrt(best.distance);
  return best;
}

void PointTree::Search(int64_t node, const Vector3& p, Nearest& best) const {
  while (node >= 0) {
    const Node& n = nodes_[static_cast<size_t>(node)];
    const Vector3& q = points_[static_cast<size_t>(n.point)];
    const float d = SquaredDistance(p, q);
    if (d < best.distance) best = {n.point, d};
    const float side = p[n.axis] - q[n.axis];
    const int64_t nearSide = side < 0 ? n.left : n.right;
    const int64_t farSide = side < 0 ? n.right : n.left;
    if (farSide >= 0 && side * side < best.distance) Search(farSide, p, best);
    node = nearSide;
  }
}

void PointTree::Within(const Vector3& p, float radius,
                       const std::function<void(int64_t, float)>& visit) const {
  Collect(root_, p, radius, visit);
}

void PointTree::Collect(int64_t node, const Vector3& p, float radius,
                        const std::function<void(int64_t, float)>& visit) const {
  while (node >= 0) {
    const Node& n = nodes_[static_cast<size_t>(node)];
    const Vector3& q = points_[static_cast<size_t>(n.point)];
    const float d = SquaredDistance(p, q);
    if (d <= radius * radius) visit(n.point, std::sqrt(d));
    const float side = p[n.axis] - q[n.axis];
    if (side <= radius && side >= -radius) {
      Collect(n.left, p, radius, visit);
      node = n.right;
    } else {
      node = side < 0 ? n.left : n.right;
    }
  }
}

}  // namespace kw

// The nearest-match tree agrees with a plain search over every point: the nearest point and
// the points within a radius, over clustered and repeated points.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "modeldiff/PointTree.h"

namespace kw {
namespace {

float Dist(const Vector3& a, const Vector3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

std::vector<Vector3> Cloud(unsigned seed, int n) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> coord(-50, 50);
  std::vector<Vector3> points;
  for (int i = 0; i < n; ++i) {
    Vector3 p{coord(random), coord(random), coord(random)};
    if (i % 7 == 0 && !points.empty()) p = points[static_cast<size_t>(i / 2)];  // repeats
    if (i % 5 == 0) p.z = 3;                                                    // a plane
    points.push_back(p);
  }
  return points;
}

TEST(PointTree, NearestAndWithinMatchAPlainSearch) {
  const std::vector<Vector3> points = Cloud(7, 500);
  const PointTree tree(points);
  const std::vector<Vector3> queries = Cloud(11, 200);
  for (const Vector3& q : queries) {
    float best = INFINITY;
    std::set<int64_t> near;
    for (size_t i = 0; i < points.size(); ++i) {
      best = std::min(best, Dist(q, points[i]));
      if (Dist(q, points[i]) <= 8.0f) near.insert(static_cast<int64_t>(i));
    }
    const PointTree::Nearest found = tree.NearestTo(q);
    ASSERT_GE(found.index, 0);
    EXPECT_FLOAT_EQ(found.distance, best);
    EXPECT_FLOAT_EQ(Dist(q, points[static_cast<size_t>(found.index)]), best);
    std::set<int64_t> within;
    tree.Within(q, 8.0f, [&](int64_t i, float) { within.insert(i); });
    EXPECT_EQ(within, near);
  }
}

TEST(PointTree, EmptyTreeFindsNothing) {
  const PointTree tree({});
  EXPECT_EQ(tree.NearestTo({1, 2, 3}).index, -1);
  int visits = 0;
  tree.Within({0, 0, 0}, 100, [&](int64_t, float) { ++visits; });
  EXPECT_EQ(visits, 0);
}

}  // namespace
}  // namespace kw

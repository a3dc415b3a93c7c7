// A small rasteriser for the render tests: the coverage of triangles projected by a camera's
// matrix, sampled at pixel centres (what OpenGL's rasterisation samples), top row first.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "decompiler/math/Math3d.h"
#include "modelview/OrbitCamera.h"

namespace kw::test {

using Triangle = std::array<Vector3, 3>;

inline std::vector<bool> Rasterise(const std::vector<Triangle>& triangles,
                                   const Mat4& viewProjection, int width, int height) {
  std::vector<bool> covered(static_cast<size_t>(width) * static_cast<size_t>(height), false);
  for (const Triangle& t : triangles) {
    std::array<double, 3> x{}, y{};
    bool inFront = true;
    for (size_t k = 0; k < 3; ++k) {
      const std::array<float, 4> c = Apply(viewProjection, t[k]);
      if (c[3] <= 0.0f) inFront = false;
      x[k] = (c[0] / c[3] * 0.5 + 0.5) * width;
      y[k] = (0.5 - c[1] / c[3] * 0.5) * height;  // row 0 at the top
    }
    if (!inFront) continue;
    const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area == 0.0) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(*std::min_element(x.begin(), x.end()))));
    const int x1 =
        std::min(width - 1, static_cast<int>(std::ceil(*std::max_element(x.begin(), x.end()))));
    const int y0 = std::max(0, static_cast<int>(std::floor(*std::min_element(y.begin(), y.end()))));
    const int y1 =
        std::min(height - 1, static_cast<int>(std::ceil(*std::max_element(y.begin(), y.end()))));
    for (int py = y0; py <= y1; ++py)
      for (int px = x0; px <= x1; ++px) {
        const double cx = px + 0.5, cy = py + 0.5;
        bool inside = true;
        for (size_t e = 0; e < 3 && inside; ++e) {
          const size_t a = e, b = (e + 1) % 3;
          const double edge = (x[b] - x[a]) * (cy - y[a]) - (y[b] - y[a]) * (cx - x[a]);
          inside = area > 0 ? edge >= 0 : edge <= 0;
        }
        if (inside)
          covered[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)] =
              true;
      }
  }
  return covered;
}

}  // namespace kw::test

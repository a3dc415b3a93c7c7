// The movement the compiler took out of an animation's root, put back frame by frame: along each
// piece at the speeds it starts and ends with, from where the piece before ended.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "decompiler/anim/RootMotion.h"

namespace kw::test {
namespace {

MovementRecord Piece(int32_t endFrame, float x, float v0, float v1) {
  MovementRecord m{};
  m.endFrame = endFrame;
  m.motionFlags = kMotionLX;
  m.v0 = v0;
  m.v1 = v1;
  m.vector = {1, 0, 0};
  m.position = {x, 0, 0};
  return m;
}

// The root's x at a frame, the root resting at the origin.
float RootX(const std::vector<MovementRecord>& pieces, int frame) {
  BoneRecord root{};
  root.parent = -1;
  const std::vector<BoneRecord> bones = {root};
  Pose pose;
  pose.Resize(1);
  AddRootMotion(RootMotion{pieces}, frame, bones, pose);
  return pose.positions[0].x;
}

TEST(RootMotion, EachPieceMovesAtTheSpeedsItStartsAndEndsWith) {
  // The compiler stores a piece's speeds in units per piece: (v0 + v1) / 2 is its length.
  struct Case {
    const char* what;
    std::vector<MovementRecord> pieces;
    int frame;
    float x;
  };
  const Case cases[] = {
      {"even speed", {Piece(10, 50, 50, 50)}, 5, 25.0f},
      {"no speeds stored", {Piece(10, 50, 0, 0)}, 5, 25.0f},
      {"speeding up from rest", {Piece(10, 50, 0, 100)}, 5, 12.5f},
      {"speeding up, a fifth in", {Piece(10, 50, 0, 100)}, 2, 2.0f},
      {"slowing to rest", {Piece(10, 50, 100, 0)}, 5, 37.5f},
      {"the end of a piece", {Piece(10, 50, 0, 100)}, 10, 50.0f},
      {"a second piece from the first's end",
       {Piece(10, 50, 50, 50), Piece(20, 150, 200, 0)},
       15,
       125.0f},
      {"past the last piece", {Piece(10, 50, 0, 100)}, 14, 50.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(RootX(c.pieces, c.frame), c.x, 1e-4) << c.what;
}

TEST(RootMotion, FrameNumbersAtTheEndsOfTheirRangeDoNotOverflow) {
  // A damaged file: a piece ending at INT_MIN, then one at INT_MAX. The second piece's frames
  // span 2^32 - 1, and frame 0 lies half way along it.
  const std::vector<MovementRecord> pieces = {Piece(INT_MIN, 0, 0, 0), Piece(INT_MAX, 100, 0, 0)};
  const float x = RootX(pieces, 0);
  EXPECT_TRUE(std::isfinite(x));
  EXPECT_NEAR(x, 50.0f, 1e-3);
  EXPECT_NEAR(RootX({Piece(INT_MAX, 100, 0, 100)}, INT_MAX), 100.0f, 1e-4);
}

}  // namespace
}  // namespace kw::test

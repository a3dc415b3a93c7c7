// What the comparisons of a model diff share: the pair of models with their collision models,
// number and name formatting, name maps and the angle between rotations.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decompiler/loader/LoadedModel.h"
#include "decompiler/math/Math3d.h"
#include "decompiler/phy/CollisionModel.h"
#include "modeldiff/DiffOptions.h"
#include "modeldiff/DiffReport.h"

namespace kw {

// One side of a diff: the model and, when it has one, its collision model.
struct DiffSide {
  const LoadedModel& model;
  const CollisionModel* collision = nullptr;  // nullptr: no .phy
  std::string collisionProblem;               // why a .phy that is there could not be read
};

struct DiffPair {
  DiffSide a, b;
  const DiffOptions& options;
};

namespace diff {

// A number for the report: at most three decimals, trailing zeros dropped ("3.2", "0.051").
std::string Num(double value);
// The name in double quotes.
std::string Quoted(std::string_view name);
// Key value text as the compiler's tokens, one blank between them: a quoted string is one token,
// and outside quotes a brace is one whether or not it touches a word ("prop_data{" is two).
std::string KeyValueTokens(std::string_view text);
std::string Lower(std::string_view s);
// Names of the compiled model compared without regard to letter case and with "/" for "\".
std::string NormalName(std::string_view name);

// The records of an array; none when it cannot be read.
template <class T>
std::vector<Rec<T>> All(const Result<RecordArray<T>>& array) {
  std::vector<Rec<T>> out;
  if (array) {
    out.reserve(static_cast<size_t>(array->size()));
    for (Rec<T> r : *array) out.push_back(r);
  }
  return out;
}

// The bone's name, or "bone N" when the number names no bone; "-" for -1.
std::string BoneLabel(const LoadedModel& m, int64_t bone);
// Bone number by name.
std::map<std::string, int, std::less<>> BoneIndex(const LoadedModel& m);

// Degrees between two rotations (either sign of a quaternion).
float AngleBetween(const Quaternion& p, const Quaternion& q);
// Degrees between the rotation parts of two matrices.
float AngleBetween(const Matrix3x4& p, const Matrix3x4& q);
// How far apart two points lie.
float Distance(const Vector3& a, const Vector3& b);
Vector3 ToVec(const Vec3f& v);
Quaternion ToQuat(const Quat4f& q);
Matrix3x4 ToMatrix(const Matrix3x4f& m);
// "(x, y, z)".
std::string Point(const Vector3& p);

// The designed one-frame shift of the default decompile (DiffOptions::designedShift): A's
// animation of n frames came back with n + 1, its frame 0 at 0 and 1 and frame k at k + 1.
inline bool Shifted(const DiffOptions& options, int32_t framesA, int32_t framesB) {
  return options.designedShift && int64_t{framesB} == int64_t{framesA} + 1;
}
// A cycle of A's animation of n frames, moved with its pose into B's of n + 1 (IK rules,
// layers): frame x = c (n - 1) at x + 1, frame 0 staying at 0; a one-frame animation's cycles
// stay as they are.
double ShiftedCycle(double cycle, int32_t framesA);
// A cycle at the same frame number of B's animation one frame longer (events): c (n - 1) / n,
// with a one-frame animation's last frame counted as 1.
double SameFrameCycle(double cycle, int32_t framesA);

// Relative for large values, absolute below 1.
inline bool ValueNear(double a, double b, double share = 0.001) {
  return std::fabs(a - b) <= share * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// Items matched by key: what only A has, only B has, and both have (A's and B's value). Keys
// may repeat (two body parts of one name): the n-th item of a key in A goes with the n-th of
// that key in B.
template <class K, class V>
struct Matched {
  std::vector<K> onlyA, onlyB;
  std::vector<std::pair<V, V>> both;
  std::vector<K> bothKeys;
};
template <class K, class V>
Matched<K, V> MatchByKey(const std::vector<std::pair<K, V>>& a,
                         const std::vector<std::pair<K, V>>& b) {
  Matched<K, V> out;
  std::map<K, std::vector<V>> inB;
  for (const auto& [k, v] : b) inB[k].push_back(v);
  std::map<K, size_t> usedB;
  for (const auto& [k, v] : a) {
    auto found = inB.find(k);
    size_t& used = usedB[k];
    if (found == inB.end() || used >= found->second.size()) {
      out.onlyA.push_back(k);
    } else {
      out.both.emplace_back(v, found->second[used++]);
      out.bothKeys.push_back(k);
    }
  }
  for (const auto& [k, values] : inB)
    for (size_t n = usedB.count(k) ? usedB[k] : 0; n < values.size(); ++n) out.onlyB.push_back(k);
  return out;
}

// Adds "missing in B" / "only in B" cases of a matching to a check ("bone \"x\" is missing").
template <class K, class V, class Check, class Label>
void CountUnmatched(const Matched<K, V>& m, Check& check, std::string_view what, Label label) {
  for (const K& k : m.onlyA) check.Differs(std::string(what) + " " + label(k) + " is missing");
  for (const K& k : m.onlyB) check.Differs("extra " + std::string(what) + " " + label(k));
}

}  // namespace diff
}  // namespace kw

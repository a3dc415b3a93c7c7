// Small helpers shared by the round-trip comparisons: a collector of differences and readers of
// the loaded models' tables.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "decompiler/loader/LoadedModel.h"

namespace kw::test::roundtrip {

// Collects the differences of one column; the finding names the first few and counts the rest.
class Differences {
 public:
  void Add(const std::string& what) {
    if (shown_.size() < 3) shown_.push_back(what);
    ++count_;
  }
  std::string Text() const {
    std::string text;
    for (const std::string& s : shown_) text += (text.empty() ? "" : "; ") + s;
    if (count_ > shown_.size()) text += "; +" + std::to_string(count_ - shown_.size()) + " more";
    return text;
  }

 private:
  std::vector<std::string> shown_;
  size_t count_ = 0;
};

inline std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

inline std::string Fmt(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

inline bool Near(float a, float b, float tolerance) {
  return std::fabs(a - b) <= tolerance;
}

template <class T>
std::vector<Rec<T>> All(const Result<RecordArray<T>>& array) {
  std::vector<Rec<T>> out;
  if (array)
    for (Rec<T> r : *array) out.push_back(r);
  return out;
}

inline std::map<std::string, int> BoneIndex(const LoadedModel& m) {
  std::map<std::string, int> index;
  for (int i = 0; i < m.Header().boneCount; ++i) index[std::string(m.BoneName(i))] = i;
  return index;
}

// Every frame of every animation of the original against the rebuilt one, bone by bone.
std::string AnimationFrames(const LoadedModel& a, const LoadedModel& b);

// The columns of RoundTripRigging.cpp.
std::string CollisionSolids(const LoadedModel& a, const LoadedModel& b);
std::string CollisionMass(const LoadedModel& a, const LoadedModel& b);
std::string ProceduralBones(const LoadedModel& a, const LoadedModel& b);
std::string IkRules(const LoadedModel& a, const LoadedModel& b);
std::string IkLocks(const LoadedModel& a, const LoadedModel& b);
std::string HullBoxes(const LoadedModel& a, const LoadedModel& b);
std::string HeaderFlags(const LoadedModel& a, const LoadedModel& b);
std::string MotionExtraction(const LoadedModel& a, const LoadedModel& b);
std::string LayersAndKeyValues(const LoadedModel& a, const LoadedModel& b);

}  // namespace kw::test::roundtrip

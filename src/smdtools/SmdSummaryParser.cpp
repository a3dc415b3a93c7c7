// The SMD summary state machine: outside, nodes, skeleton and triangles, one line at a time.
#include "smdtools/SmdSummaryParser.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "smdtools/SmdTokens.h"

namespace kw {
namespace {

bool StartsWith(std::string_view line, std::string_view keyword) {
  return line.size() >= keyword.size() &&
         std::memcmp(line.data(), keyword.data(), keyword.size()) == 0;
}

void CountUp(int32_t& counter) {
  if (counter < INT32_MAX) ++counter;
}

// What the reader looks at: the text up to a NUL byte (a C string), without its leading spaces
// (tabs stay) and without its last character, the line feed on every line that has one.
std::string_view LineText(std::string_view raw) {
  if (const void* nul = std::memchr(raw.data(), '\0', raw.size()))
    raw = raw.substr(0, static_cast<const char*>(nul) - raw.data());
  size_t spaces = 0;
  while (spaces < raw.size() && raw[spaces] == ' ') ++spaces;
  raw.remove_prefix(spaces);
  if (!raw.empty()) raw.remove_suffix(1);
  return raw;
}

// bone number, name, parent number; a quoted name may hold one space.
bool IsNodeLine(std::string_view line) {
  SmdTokens tokens(line);
  std::string_view name;
  if (!tokens.Skip(kSpaceTabReturn) || !tokens.Next(kSpaceTabReturn, name)) return false;
  const bool opened = name.front() == '"';
  const bool closed = name.back() == '"';
  if (opened && !closed) tokens.Skip(kQuoteTabReturn);  // the name's second word, if any
  return tokens.Skip(kSpaceTabReturn);
}

// bone number, three positions and three rotations.
bool IsSkeletonLine(std::string_view line) {
  SmdTokens tokens(line);
  for (int i = 0; i < 7; ++i)
    if (!tokens.Skip(kSpaceOnly)) return false;
  return true;
}

// bone, position (3), normal (3), texture coordinates (2), then optionally a link count and up
// to five bone/weight pairs; links past the fifth are not looked at.
bool IsVertexLine(std::string_view line) {
  SmdTokens tokens(line);
  for (int i = 0; i < 9; ++i)
    if (!tokens.Skip(kSpaceOnly)) return false;
  std::string_view linkCount;
  if (!tokens.Next(kSpaceOnly, linkCount)) return true;
  const int64_t links = std::clamp<int64_t>(LeadingInteger(linkCount), 0, 5);
  for (int64_t i = 0; i < 2 * links; ++i)
    if (!tokens.Skip(kSpaceOnly)) return false;
  return true;
}

}  // namespace

SmdSummaryParser::SmdSummaryParser(SmdSummary& summary) : summary_(summary) {
  for (size_t i = 0; i < summary_.materials.size(); ++i)
    materialIndex_.emplace(summary_.materials[i].name, i);
}

bool SmdSummaryParser::Feed(std::string_view rawLine) {
  ++lineNumber_;
  const std::string_view line = LineText(rawLine);
  switch (state_) {
    case State::Outside:
      if (StartsWith(line, "triangles"))
        state_ = State::Triangles;
      else if (StartsWith(line, "nodes"))
        state_ = State::Nodes;
      else if (StartsWith(line, "skeleton"))
        state_ = State::Skeleton;
      return true;
    case State::Nodes:
      if (StartsWith(line, "end")) {
        state_ = State::Outside;
        return true;
      }
      // A malformed line is not counted: the counts are those of the lines before it.
      if (!IsNodeLine(line)) return false;
      CountUp(summary_.boneCount);
      return true;
    case State::Skeleton:
      if (StartsWith(line, "end")) {
        state_ = State::Outside;
        return true;
      }
      if (StartsWith(line, "time")) {
        CountUp(summary_.frameCount);
        return true;
      }
      return IsSkeletonLine(line);
    case State::Triangles:
      return FeedTriangleLine(line);
  }
  return true;
}

bool SmdSummaryParser::FeedTriangleLine(std::string_view line) {
  const int position = triangleLine_;
  triangleLine_ = (triangleLine_ + 1) % 4;
  if (StartsWith(line, "end")) {
    state_ = State::Outside;
    return true;
  }
  if (position != 0) return IsVertexLine(line);
  SmdTokens tokens(line);
  std::string_view material;
  // A material line without any name has nothing to count: it is malformed like a short vertex
  // line.
  if (!tokens.Next(kSpaceTabReturn, material)) return false;
  CountMaterial(material);
  CountUp(summary_.triangleCount);
  return true;
}

void SmdSummaryParser::CountMaterial(std::string_view name) {
  auto& materials = summary_.materials;
  // Triangles come grouped by material: the last one seen is the usual hit.
  if (lastMaterial_ < materials.size() && materials[lastMaterial_].name == name) {
    CountUp(materials[lastMaterial_].faces);
    return;
  }
  auto found = materialIndex_.find(std::string(name));
  if (found == materialIndex_.end()) {
    found = materialIndex_.emplace(std::string(name), materials.size()).first;
    materials.push_back({std::string(name), 0});
  }
  lastMaterial_ = found->second;
  CountUp(materials[lastMaterial_].faces);
}

}  // namespace kw

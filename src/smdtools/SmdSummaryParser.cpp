// The SMD summary state machine: outside, nodes, skeleton and triangles, one line at a time.
#include "smdtools/SmdSummaryParser.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>

#include "smdtools/SmdTokens.h"

namespace kw {
namespace {

void CountUp(int32_t& counter) {
  if (counter < INT32_MAX) ++counter;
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

// Counts the tokens of a line split at spaces (a run of spaces is one separator) and finds the
// token with index `wanted`, if there is one. Vertex lines are most of a file, so this looks at
// eight bytes at a time: a token starts at each non-space byte that follows a space.
size_t CountSpaceTokens(std::string_view line, size_t wanted, std::string_view& found) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  constexpr uint64_t kSpaces = 0x2020202020202020ULL;
  static_assert(std::endian::native == std::endian::little ||
                std::endian::native == std::endian::big);
  size_t count = 0;
  size_t wantedStart = SIZE_MAX;
  uint64_t previousNonSpace = 0;  // high bit of the previous chunk's last byte, at bit 7
  for (size_t at = 0; at < line.size(); at += 8) {
    uint64_t word = kSpaces;  // past the end: spaces
    if (line.size() - at >= 8)
      std::memcpy(&word, line.data() + at, 8);  // a fixed size: one load
    else
      std::memcpy(&word, line.data() + at, line.size() - at);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    const uint64_t x = word ^ kSpaces;                              // 0 where a space was
    const uint64_t nonSpace = (((x & kLow7) + kLow7) | x) & kHigh;  // high bit per non-space
    const uint64_t starts = nonSpace & ~((nonSpace << 8) | previousNonSpace);
    previousNonSpace = nonSpace >> 56;
    // At most one bit per byte: a multiply adds them up (no popcount instruction needed).
    const size_t here = static_cast<size_t>(((starts >> 7) * 0x0101010101010101ULL) >> 56);
    if (wantedStart == SIZE_MAX && wanted >= count && wanted < count + here) {
      uint64_t bits = starts;
      for (size_t skip = wanted - count; skip > 0; --skip) bits &= bits - 1;
      wantedStart = at + std::countr_zero(bits) / 8;
    }
    count += here;
  }
  if (wantedStart != SIZE_MAX) {
    size_t end = line.find(' ', wantedStart);
    found =
        line.substr(wantedStart, (end == std::string_view::npos ? line.size() : end) - wantedStart);
  }
  return count;
}

// bone number, three positions and three rotations.
bool IsSkeletonLine(std::string_view line) {
  std::string_view unused;
  return CountSpaceTokens(line, SIZE_MAX, unused) >= 7;
}

// bone, position (3), normal (3), texture coordinates (2), then optionally a link count and up
// to five bone/weight pairs; links past the fifth are not looked at.
bool IsVertexLine(std::string_view line) {
  std::string_view linkCount;
  const size_t tokens = CountSpaceTokens(line, 9, linkCount);
  if (tokens < 9) return false;
  if (tokens == 9) return true;
  const int64_t links = std::clamp<int64_t>(LeadingInteger(linkCount), 0, 5);
  return static_cast<int64_t>(tokens) >= 10 + 2 * links;
}

}  // namespace

SmdSummaryParser::SmdSummaryParser(SmdSummary& summary) : summary_(summary) {
  for (size_t i = 0; i < summary_.materials.size(); ++i)
    materialIndex_.emplace(summary_.materials[i].name, i);
}

bool SmdSummaryParser::Feed(std::string_view rawLine) {
  const std::string_view line = SmdLineText(rawLine);
  switch (structure_.Next(line)) {
    case SmdLineRole::Other:
      return true;
    case SmdLineRole::Node:
      // A malformed line is not counted: the counts are those of the lines before it.
      if (!IsNodeLine(line)) return false;
      CountUp(summary_.boneCount);
      return true;
    case SmdLineRole::Time:
      CountUp(summary_.frameCount);
      return true;
    case SmdLineRole::SkeletonBone:
      return IsSkeletonLine(line);
    case SmdLineRole::Material:
      return FeedMaterialLine(line);
    case SmdLineRole::Vertex:
      return IsVertexLine(line);
  }
  return true;
}

bool SmdSummaryParser::FeedMaterialLine(std::string_view line) {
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

/*
 * Sorts "replacemodel" lines into one list per level plus one for the shadow level, then prints
 * them as blocks.
 */
#include "decompiler/mesh/LodBlocks.h"

#include "common/Format.h"
#include "decompiler/SmdNumbers.h"

namespace kw {

void LodBlocks::Add(int level, float switchPoint, std::string_view stem, std::string_view lodStem) {
  std::string line =
      "  replacemodel \"" + std::string(stem) + "\" \"" + std::string(lodStem) + "\"\n";
  // The shadow marker wins over the level number, which then goes unused.
  if (switchPoint == -1.0f) {
    shadowLines_.push_back(std::move(line));
    return;
  }
  // Later models join the block already there: adding levels 2, 1, 2 prints level 1 with one line,
  // then level 2 with two.
  auto [at, added] = levels_.try_emplace(level);
  if (added) at->second.switchPoint = switchPoint;
  at->second.lines.push_back(std::move(line));
}

std::string LodBlocks::Text() const {
  std::string text;
  for (const auto& [level, block] : levels_) {
    text += StrPrintf("$lod %d\n {\n", TruncateToInt(block.switchPoint));
    for (const std::string& line : block.lines) text += line;
    text += "}\n";
  }
  if (!shadowLines_.empty()) {
    text += "$shadowlod\n{\n";
    for (const std::string& line : shadowLines_) text += line;
    text += "}\n";
  }
  return text;
}

}  // namespace kw

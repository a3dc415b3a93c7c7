// The "$lod" and "$shadowlod" blocks of the QC, gathered over every model of every body part:
// the compiler takes one block per level (at most eight) holding the "replacemodel" lines of all
// models, and one "$shadowlod" block, after the others.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

class LodBlocks {
 public:
  // Model `stem` is replaced by `lodStem` at level `level` (from 1) whose switch point is
  // `switchPoint`; -1 marks the shadow level. The first model to name a level sets its switch
  // point.
  void Add(int level, float switchPoint, std::string_view stem, std::string_view lodStem);

  // One "$lod %d" block per level in level order, then the "$shadowlod" block; "" for none.
  std::string Text() const;

 private:
  struct Level {
    float switchPoint = 0.0f;
    std::vector<std::string> lines;
  };
  std::map<int, Level> levels_;
  std::vector<std::string> shadowLines_;
};

}  // namespace kw

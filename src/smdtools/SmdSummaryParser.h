// SmdSummaryParser: the state machine behind ReadSmdSummary, fed one line at a time.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "smdtools/SmdStructure.h"
#include "smdtools/SmdSummary.h"

namespace kw {

class SmdSummaryParser {
 public:
  explicit SmdSummaryParser(SmdSummary& summary);

  // One line as read (with its line feed if it had one). False when the line is malformed:
  // the reading stops there.
  bool Feed(std::string_view rawLine);

 private:
  bool FeedMaterialLine(std::string_view line);
  void CountMaterial(std::string_view name);

  SmdSummary& summary_;
  SmdStructure structure_;
  size_t lastMaterial_ = 0;
  std::unordered_map<std::string, size_t> materialIndex_;
};

}  // namespace kw

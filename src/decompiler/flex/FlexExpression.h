// The expression of one flex rule, rebuilt from its operations with a stack of texts: constants
// and names are pushed, the four operators combine the top two entries into "(a op b)".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "decompiler/format/ModelRecords.h"

namespace kw {

struct FlexNames {
  // Controller and descriptor names by index; the index is known to be inside its table.
  std::function<std::string_view(int64_t)> controller;
  std::function<std::string_view(int64_t)> descriptor;
  int64_t controllerCount = 0;
  int64_t descriptorCount = 0;
};

// The text after "%name = ", without its line end: entry 0 of the stack when one operand or
// none is left, "Bad stack" when more are. An operator with fewer than two operands puts
// "BADSTACK" on the stack top without popping.
std::string FlexRuleExpression(const FlexOpRecord* ops, size_t opCount, const FlexNames& names);

}  // namespace kw

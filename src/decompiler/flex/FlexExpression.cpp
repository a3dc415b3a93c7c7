#include "decompiler/flex/FlexExpression.h"

#include <vector>

#include "common/Format.h"
#include "decompiler/SmdNumbers.h"

namespace kw {
namespace {

const char* OperatorText(int32_t op) {
  switch (op) {
    case kFlexOpAdd:
      return " + ";
    case kFlexOpSubtract:
      return " - ";
    case kFlexOpMultiply:
      return " * ";
    case kFlexOpDivide:
      return " / ";
    default:
      return nullptr;
  }
}

}  // namespace

std::string FlexRuleExpression(const FlexOpRecord* ops, size_t opCount, const FlexNames& names) {
  // One entry per operation, as at most every operation pushes.
  std::vector<std::string> stack(opCount);
  size_t depth = 0;
  for (size_t i = 0; i < opCount; ++i) {
    const FlexOpRecord& op = ops[i];
    switch (op.op) {
      case kFlexOpConstant: {
        std::string text = " ";
        AppendNumber(text, op.ValueAsFloat(), 3);
        stack[depth++] = std::move(text);
        break;
      }
      case kFlexOpFetchController:
        stack[depth++] = op.value >= 0 && op.value < names.controllerCount
                             ? " " + std::string(names.controller(op.value))
                             : std::string(" unKnownFlexController!");
        break;
      case kFlexOpFetchFlex:
        stack[depth++] = op.value >= 0 && op.value < names.descriptorCount
                             ? " %" + std::string(names.descriptor(op.value))
                             : std::string(" unKnownFlexDesc!");
        break;
      default: {
        const char* text = OperatorText(op.op);
        if (!text) break;  // not an operation this writer knows: ignored
        if (depth < 2) {
          stack[depth] = "BADSTACK";
          break;
        }
        std::string combined = "(" + stack[depth - 2] + text + stack[depth - 1] + ")";
        stack[depth - 2] = std::move(combined);
        --depth;
        break;
      }
    }
  }
  if (depth >= 2) return "Bad stack";
  return stack.empty() ? std::string() : stack[0];
}

}  // namespace kw

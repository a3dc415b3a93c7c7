/*
 * Turns the postfix operations of a flex rule into one infix text. FlexRuleExpression walks the
 * operations once: fetches and constants push a text, the others replace the texts on top of the
 * ExpressionStack with a combined one. Operand texts start with a space, so fetching a and b and
 * adding them gives "( a +  b)". Needs has to succeed before Top or PopJoined is used, since
 * neither checks the depth.
 */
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

// Null for other operations, so call it only for max and min: the caller builds a std::string from
// the result.
const char* FunctionName(int32_t op) {
  return op == kFlexOpMax ? "max" : op == kFlexOpMin ? "min" : nullptr;
}

// The expression stack of one rule: every operation pushes at most one entry.
class ExpressionStack {
 public:
  explicit ExpressionStack(size_t size) : entries_(size) {}

  void Push(std::string text) { entries_[depth_++] = std::move(text); }
  // An operation that needs more entries than there are marks the top, popping nothing.
  bool Needs(size_t n) {
    if (depth_ >= n) return true;
    // The mark does not raise the depth, so the next Push overwrites it. Result shows it only if
    // the stack stays empty; with one operand left, that operand is the result.
    entries_[depth_] = "BADSTACK";
    return false;
  }
  std::string& Top(size_t below = 0) { return entries_[depth_ - 1 - below]; }
  // The top n entries joined by `separator`, removed; the entry below them becomes the top.
  std::string PopJoined(size_t n, std::string_view separator) {
    std::string joined;
    // Goes from the deepest entry to the top, which keeps the operands in the order they were
    // pushed.
    for (size_t i = depth_ - n; i < depth_; ++i)
      joined += (i == depth_ - n ? "" : std::string(separator)) + entries_[i];
    depth_ -= n;
    return joined;
  }
  size_t depth() const { return depth_; }
  std::string Result() const {
    return depth_ >= 2 ? "Bad stack" : entries_.empty() ? "" : entries_[0];
  }

 private:
  std::vector<std::string> entries_;
  size_t depth_ = 0;
};

// The range is checked here because the name functions expect an index inside their table.
std::string ControllerName(const FlexOpRecord& op, const FlexNames& names) {
  return op.value >= 0 && op.value < names.controllerCount ? std::string(names.controller(op.value))
                                                           : std::string("unKnownFlexController!");
}

}  // namespace

std::string FlexRuleExpression(const FlexOpRecord* ops, size_t opCount, const FlexNames& names) {
  // With at most one push per operation, this size has room for every push and mark. A rule
  // without operations still has entry 0, which is empty.
  ExpressionStack stack(opCount + 1);
  for (size_t i = 0; i < opCount; ++i) {
    const FlexOpRecord& op = ops[i];
    switch (op.op) {
      case kFlexOpConstant: {
        std::string text = " ";
        AppendNumber(text, op.ValueAsFloat(), 3);
        stack.Push(std::move(text));
        break;
      }
      case kFlexOpFetchController:
        stack.Push(" " + ControllerName(op, names));
        break;
      case kFlexOpFetchFlex:
        stack.Push(op.value >= 0 && op.value < names.descriptorCount
                       ? " %" + std::string(names.descriptor(op.value))
                       : std::string(" unKnownFlexDesc!"));
        break;
      // The two halves of a two-sided controller, in the functions the compiler reads.
      case kFlexOpTwoWay0:
        // A controller at -0.4 gives 0.4 here and 0 in the other half; at 0.4 it is the reverse.
        stack.Push(" min(max(-" + ControllerName(op, names) + ", 0), 1)");
        break;
      case kFlexOpTwoWay1:
        stack.Push(" min(max(" + ControllerName(op, names) + ", 0), 1)");
        break;
      case kFlexOpNegate:
        if (stack.Needs(1)) stack.Top() = " -(" + stack.Top() + ")";
        break;
      case kFlexOpMax:
      case kFlexOpMin:
        if (stack.Needs(2)) {
          std::string joined = stack.PopJoined(2, ",");
          stack.Push(std::string(" ") + FunctionName(op.op) + "(" + joined + ")");
        }
        break;
      case kFlexOpCombo: {
        const size_t n = op.value > 0 ? static_cast<size_t>(op.value) : 0;
        // A count below 1 or above opCount leaves the stack as it is, without a mark.
        if (n > 0 && n <= opCount && stack.Needs(n))
          stack.Push("(" + stack.PopJoined(n, " *") + ")");
        break;
      }
      case kFlexOpDominate: {
        const size_t n = op.value > 0 ? static_cast<size_t>(op.value) : 0;
        // Takes one entry more than the count: the one below the product is scaled by 1 minus it.
        // Entries a, b, c with count 2 become "( a * (1 - ( b * c)))".
        if (n > 0 && n < opCount && stack.Needs(n + 1)) {
          std::string product = stack.PopJoined(n, " *");
          stack.Top() = "(" + stack.Top() + " * (1 - (" + product + ")))";
        }
        break;
      }
      default: {
        const char* text = OperatorText(op.op);
        if (!text) break;  // not an operation this writer knows: ignored
        if (stack.Needs(2)) {
          // The right operand was pushed last, which matters for subtraction and division.
          // PopJoined serves only to remove both entries; its text is dropped.
          std::string right = stack.Top();
          std::string left = stack.Top(1);
          stack.PopJoined(2, "");
          stack.Push("(" + left + text + right + ")");
        }
        break;
      }
    }
  }
  return stack.Result();
}

}  // namespace kw

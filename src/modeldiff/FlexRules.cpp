#include "modeldiff/FlexRules.h"

#include <algorithm>
#include <vector>

#include "modeldiff/DiffSupport.h"

namespace kw {
namespace {

double Pop(std::vector<double>& stack) {
  if (stack.empty()) return 0;
  const double v = stack.back();
  stack.pop_back();
  return v;
}

double Product(std::vector<double>& stack, int32_t n) {
  double p = 1;
  for (int32_t i = 0; i < n; ++i) p *= Pop(stack);
  return p;
}

double Run(const std::vector<Rec<FlexOpRecord>>& ops, const std::vector<double>& controllers,
           const std::vector<double>& flexes) {
  std::vector<double> stack;
  auto at = [](const std::vector<double>& v, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0.0;
  };
  for (const Rec<FlexOpRecord>& op : ops) {
    switch (op->op) {
      case kFlexOpConstant:
        stack.push_back(op->ValueAsFloat());
        break;
      case kFlexOpFetchController:
        stack.push_back(at(controllers, op->value));
        break;
      case kFlexOpFetchFlex:
        stack.push_back(at(flexes, op->value));
        break;
      case kFlexOpTwoWay0:
        stack.push_back(std::clamp(-at(controllers, op->value), 0.0, 1.0));
        break;
      case kFlexOpTwoWay1:
        stack.push_back(std::clamp(at(controllers, op->value), 0.0, 1.0));
        break;
      case kFlexOpNegate:
        stack.push_back(-Pop(stack));
        break;
      case kFlexOpCombo:
        stack.push_back(Product(stack, op->value));
        break;
      case kFlexOpDominate: {
        const double p = Product(stack, op->value);
        stack.push_back(Pop(stack) * (1 - p));
        break;
      }
      case kFlexOpAdd:
      case kFlexOpSubtract:
      case kFlexOpMultiply:
      case kFlexOpDivide:
      case kFlexOpMax:
      case kFlexOpMin: {
        const double r = Pop(stack), l = Pop(stack);
        const double v = op->op == kFlexOpAdd        ? l + r
                         : op->op == kFlexOpSubtract ? l - r
                         : op->op == kFlexOpMultiply ? l * r
                         : op->op == kFlexOpDivide   ? (r != 0 ? l / r : 0)
                         : op->op == kFlexOpMax      ? std::max(l, r)
                                                     : std::min(l, r);
        stack.push_back(v);
        break;
      }
      default:
        break;  // an operation this evaluator does not know leaves the stack as it is
    }
  }
  return stack.empty() ? 0 : stack.back();
}

}  // namespace

std::map<std::string, double> EvaluateFlexRules(
    const LoadedModel& m, const std::function<double(std::string_view)>& value) {
  std::vector<double> controllers;
  for (const auto& c : diff::All(m.FlexControllers()))
    controllers.push_back(value(m.NameOf(c, c->nameOffset)));
  std::vector<double> flexes(static_cast<size_t>(std::max(m.Header().flexDescCount, 0)), 0.0);
  for (const auto& rule : diff::All(m.FlexRules())) {
    if (rule->flex < 0 || static_cast<size_t>(rule->flex) >= flexes.size()) continue;
    flexes[static_cast<size_t>(rule->flex)] = Run(diff::All(m.FlexOps(rule)), controllers, flexes);
  }
  std::map<std::string, double> out;
  for (const auto& rule : diff::All(m.FlexRules()))
    if (rule->flex >= 0 && static_cast<size_t>(rule->flex) < flexes.size())
      out[std::string(m.FlexDescName(rule->flex))] = flexes[static_cast<size_t>(rule->flex)];
  return out;
}

}  // namespace kw

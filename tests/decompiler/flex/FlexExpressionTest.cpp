// Flex rule expressions rebuilt from their operations: pushes, the four operators, the marker
// texts for references outside their tables, and the two stack faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decompiler/flex/FlexExpression.h"

namespace kw {
namespace {

// Feeds short operation lists to FlexRuleExpression and compares the text it returns. Op() and
// Constant() make the records, and Expression() supplies two controller names and two descriptor
// names, so index 2 and above, or a negative one, is outside either table.
FlexOpRecord Op(int32_t op, int32_t value = 0) {
  return {op, value};
}
// The record has just an integer field, so the float's bits are copied into it. A plain conversion
// would turn 0.5 into 0.
FlexOpRecord Constant(float f) {
  FlexOpRecord r{kFlexOpConstant, 0};
  std::memcpy(&r.value, &f, sizeof f);
  return r;
}

std::string Expression(const std::vector<FlexOpRecord>& ops) {
  static const std::vector<std::string> controllers = {"jaw", "smile"};
  static const std::vector<std::string> descs = {"mouth_open", "lip"};
  FlexNames names;
  // The lookups do no range check of their own: index -1 would become a huge size_t. The counts
  // below must match the two vectors, since they are what tells the builder to write a marker text
  // instead of calling these.
  names.controller = [](int64_t i) { return std::string_view(controllers[size_t(i)]); };
  names.descriptor = [](int64_t i) { return std::string_view(descs[size_t(i)]); };
  names.controllerCount = 2;
  names.descriptorCount = 2;
  return FlexRuleExpression(ops.data(), ops.size(), names);
}

// Pushed operands bring their own leading space, and an arithmetic operator wraps two of them in
// brackets: jaw and smile give "( jaw +  smile)", and dividing by 2 gives "(( jaw +  smile) /
// 2.000)". An operator with an empty stack gives "BADSTACK"; more than one operand left at the end
// gives "Bad stack". For combination and domination the value is an operand count: domination with
// 2 multiplies the top two and uses the product to hold back the operand beneath them.
TEST(FlexRuleExpression, BuildsTheTextOfEachCase) {
  struct Case {
    const char* what;
    std::vector<FlexOpRecord> ops;
    const char* text;
  } cases[] = {
      {"controller times constant", {Op(2, 0), Constant(0.5f), Op(6)}, "( jaw *  0.500)"},
      {"one controller", {Op(2, 1)}, " smile"},
      {"flex value", {Op(3, 1)}, " %lip"},
      {"nested", {Op(2, 0), Op(2, 1), Op(4), Constant(2), Op(7)}, "(( jaw +  smile) /  2.000)"},
      {"subtract keeps operand order", {Constant(1), Op(2, 0), Op(5)}, "( 1.000 -  jaw)"},
      {"controller outside the table", {Op(2, 2)}, " unKnownFlexController!"},
      {"negative controller", {Op(2, -1)}, " unKnownFlexController!"},
      {"descriptor outside the table", {Op(3, 9)}, " unKnownFlexDesc!"},
      {"an operator alone", {Op(6)}, "BADSTACK"},
      {"an operator on one operand", {Op(2, 0), Op(4)}, " jaw"},
      {"BADSTACK replaced by the next push", {Op(6), Op(2, 1)}, " smile"},
      {"two operands left", {Op(2, 0), Op(2, 1)}, "Bad stack"},
      {"unknown operations ignored", {Op(99), Op(2, 0), Op(0)}, " jaw"},
      {"no operations", {}, ""},
      {"negative constant", {Constant(-0.25f)}, " -0.250"},
      // The operations beyond the four arithmetic ones, as the compiler's functions; they gave
      // "Bad stack" on real faces, which the compiler read as a controller named Bad.
      {"max of two", {Op(2, 0), Op(2, 1), Op(kFlexOpMax)}, " max( jaw, smile)"},
      {"min inside an operation",
       {Constant(1), Op(2, 0), Op(2, 1), Op(kFlexOpMin), Op(5)},
       "( 1.000 -  min( jaw, smile))"},
      {"negation", {Op(2, 0), Op(kFlexOpNegate)}, " -( jaw)"},
      {"negation alone", {Op(kFlexOpNegate)}, "BADSTACK"},
      {"min on one operand", {Op(2, 0), Op(kFlexOpMin)}, " jaw"},
      {"lower half of a two-way controller", {Op(kFlexOpTwoWay0, 1)}, " min(max(-smile, 0), 1)"},
      {"upper half of a two-way controller", {Op(kFlexOpTwoWay1, 0)}, " min(max(jaw, 0), 1)"},
      {"combination", {Op(2, 0), Op(2, 1), Op(3, 1), Op(kFlexOpCombo, 3)}, "( jaw * smile * %lip)"},
      {"domination",
       {Op(3, 0), Op(2, 0), Op(2, 1), Op(kFlexOpDominate, 2)},
       "( %mouth_open * (1 - ( jaw * smile)))"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expression(c.ops), c.text) << c.what;
}

// Ordinary number formatting would print words such as inf or nan, which a rule could not use as a
// number. Zero is expected instead, with the usual leading space.
TEST(FlexRuleExpression, NonFiniteConstantsAreNotPrinted) {
  EXPECT_EQ(Expression({Constant(std::numeric_limits<float>::infinity())}), " 0.000");
  EXPECT_EQ(Expression({Constant(std::numeric_limits<float>::quiet_NaN())}), " 0.000");
}

}  // namespace
}  // namespace kw

#include "decompiler/flex/FlexControllers.h"

#include <string>
#include <unordered_set>

#include "decompiler/SmdNumbers.h"
#include "decompiler/flex/FlexExpression.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/qc/QcToken.h"

namespace kw {

Status WriteFlexControllers(DecompileContext& context, TextWriter& qc, const FlexTables& tables) {
  const LoadedModel& model = context.model;
  Result<RecordArray<FlexControllerRecord>> controllers = model.FlexControllers();
  if (!controllers) return controllers.failure();
  // The rules' expressions name controllers and flexes bare, never quoted: each name is made a
  // bare word, the same in its declaration and in every rule.
  std::vector<std::string> controllerNames;
  controllerNames.reserve(static_cast<size_t>(controllers->size()));
  for (Rec<FlexControllerRecord> c : *controllers) {
    controllerNames.push_back(qc::BareWord(model.NameOf(c, c->nameOffset), "unnamed"));
    // The compiler gives a range to the names after it: a name before "range" kept 0 to 1.
    qc.Printf("     flexcontroller %s \"range\" %2.3f %2.3f %s\n",
              qc::Word(model.NameOf(c, c->typeOffset)).c_str(), Finite(c->min), Finite(c->max),
              controllerNames.back().c_str());
  }
  std::unordered_set<std::string> declared;

  Result<RecordArray<FlexDescRecord>> descs = model.FlexDescs();
  if (!descs) return descs.failure();
  std::vector<std::string> descriptorNames;
  descriptorNames.reserve(static_cast<size_t>(descs->size()));
  for (int64_t i = 0; i < descs->size(); ++i)
    descriptorNames.push_back(qc::BareWord(model.FlexDescName(i), "unnamed"));
  FlexNames names;
  names.controller = [&](int64_t i) {
    return std::string_view(controllerNames[static_cast<size_t>(i)]);
  };
  names.descriptor = [&](int64_t i) {
    return std::string_view(descriptorNames[static_cast<size_t>(i)]);
  };
  names.controllerCount = controllers->size();
  names.descriptorCount = descs->size();

  Result<RecordArray<FlexRuleRecord>> rules = model.FlexRules();
  if (!rules) return rules.failure();
  std::vector<FlexOpRecord> ops;
  for (Rec<FlexRuleRecord> rule : *rules) {
    std::string name = qc::BareWord(model.FlexDescName(rule->flex), "unnamed");
    // A rule for a name with no flex of its own needs it declared, whether or not a
    // controller has the same name: the compiler looks the rule up among the flexes.
    if (!tables.UsedAt(rule->flex) && declared.insert(name).second)
      qc.Printf("    localvar %s\n", name.c_str());
    Result<RecordArray<FlexOpRecord>> opRecords = model.FlexOps(rule);
    if (!opRecords) return opRecords.failure();
    ops.clear();
    for (Rec<FlexOpRecord> op : *opRecords) ops.push_back(*op);
    std::string line = "    %" + name + " = " + FlexRuleExpression(ops.data(), ops.size(), names);
    qc.Write(line);
    qc.Write("\n");
  }
  return Ok();
}

}  // namespace kw

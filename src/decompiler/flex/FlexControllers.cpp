#include "decompiler/flex/FlexControllers.h"

#include <string>
#include <unordered_set>

#include "decompiler/SmdNumbers.h"
#include "decompiler/flex/FlexExpression.h"
#include "decompiler/loader/LoadedModel.h"

namespace kw {

Status WriteFlexControllers(DecompileContext& context, TextWriter& qc, const FlexTables& tables) {
  const LoadedModel& model = context.model;
  Result<RecordArray<FlexControllerRecord>> controllers = model.FlexControllers();
  if (!controllers) return Fail(controllers.error());
  std::vector<std::string_view> controllerNames;
  controllerNames.reserve(static_cast<size_t>(controllers->size()));
  for (Rec<FlexControllerRecord> c : *controllers) {
    std::string_view name = model.NameOf(c, c->nameOffset);
    controllerNames.push_back(name);
    // The compiler gives a range to the names after it: a name before "range" kept 0 to 1.
    qc.Printf("     flexcontroller %s \"range\" %2.3f %2.3f %s\n",
              std::string(model.NameOf(c, c->typeOffset)).c_str(), Finite(c->min), Finite(c->max),
              std::string(name).c_str());
  }
  std::unordered_set<std::string> declared;

  Result<RecordArray<FlexDescRecord>> descs = model.FlexDescs();
  if (!descs) return Fail(descs.error());
  FlexNames names;
  names.controller = [&](int64_t i) { return controllerNames[static_cast<size_t>(i)]; };
  names.descriptor = [&](int64_t i) { return model.FlexDescName(i); };
  names.controllerCount = controllers->size();
  names.descriptorCount = descs->size();

  Result<RecordArray<FlexRuleRecord>> rules = model.FlexRules();
  if (!rules) return Fail(rules.error());
  std::vector<FlexOpRecord> ops;
  for (Rec<FlexRuleRecord> rule : *rules) {
    std::string name(model.FlexDescName(rule->flex));
    // A rule for a name with no flex of its own needs it declared, whether or not a
    // controller has the same name: the compiler looks the rule up among the flexes.
    if (!tables.UsedAt(rule->flex) && declared.insert(name).second)
      qc.Printf("    localvar %s\n", name.c_str());
    Result<RecordArray<FlexOpRecord>> opRecords = model.FlexOps(rule);
    if (!opRecords) return Fail(opRecords.error());
    ops.clear();
    for (Rec<FlexOpRecord> op : *opRecords) ops.push_back(*op);
    std::string line = "    %" + name + " = " + FlexRuleExpression(ops.data(), ops.size(), names);
    qc.Write(line);
    qc.Write("\n");
  }
  return Ok();
}

}  // namespace kw

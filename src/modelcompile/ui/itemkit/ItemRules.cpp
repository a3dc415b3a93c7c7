// The item dialogs' OK rules and field formats.
#include "modelcompile/ui/itemkit/ItemRules.h"

#include <cstdlib>

#include "common/Format.h"

namespace kw {
namespace {

constexpr std::string_view kUnsetVector = "0 0 0";

std::string FormatFixed(double value, int precision) {
  std::string out;
  AppendFixed(out, value, precision);
  return out;
}

}  // namespace

std::string FormatTwoDecimals(double value) {
  return FormatFixed(value, 2);
}

SequenceFields SequenceFieldsOf(const SequenceItem& item) {
  SequenceFields fields;
  fields.name = item.name;
  fields.smdFile = item.smdFile;
  fields.activity = item.activity;
  if (!item.activity.empty()) fields.strength = std::to_string(item.activityStrength);
  fields.loop = item.loop;
  fields.rotate = item.rotate;
  if (item.rotate != 0) fields.amount = FormatFixed(item.rotationAmount, 2);
  fields.fps = FormatFixed(item.fps, 3);
  fields.commands = item.commands;
  fields.events = item.events;
  return fields;
}

std::optional<ItemProblem> ApplySequenceFields(const SequenceFields& fields, SequenceItem& item) {
  if (fields.name.empty())
    return ItemProblem{"All sequences must have a name", kWarningTitle, PromptIcon::Warning};
  if (fields.smdFile.empty())
    return ItemProblem{"All sequences must have a SMD", kWarningTitle, PromptIcon::Warning};
  item.name = fields.name;
  item.smdFile = fields.smdFile;
  item.activity = fields.activity;
  if (!item.activity.empty())
    item.activityStrength = static_cast<int32_t>(std::atol(fields.strength.c_str()));
  item.loop = fields.loop;
  item.rotate = fields.rotate;
  if (item.rotate != 0) item.rotationAmount = std::atof(fields.amount.c_str());
  item.events = fields.events;
  item.commands = fields.commands;
  item.fps = std::atof(fields.fps.c_str());
  return std::nullopt;
}

std::optional<ItemProblem> CheckAttachment(AttachmentItem& item) {
  if (item.translation.empty()) item.translation = kUnsetVector;
  if (item.rotation.empty()) item.rotation = kUnsetVector;
  if (item.name.empty())
    return ItemProblem{"Must specify name for all attachments", kErrorTitle, PromptIcon::Error};
  if (item.bone.empty())
    return ItemProblem{"Must specify bone for all attachments", kErrorTitle, PromptIcon::Error};
  return std::nullopt;
}

std::optional<ItemProblem> CheckLod(const LodItem& item) {
  if (item.smdFile.empty())
    return ItemProblem{"Must specify LOD file name", kErrorTitle, PromptIcon::Error};
  if (item.distance.empty())
    return ItemProblem{"Must specify LOD Distance", kErrorTitle, PromptIcon::Error};
  return std::nullopt;
}

std::optional<ItemProblem> CheckSkin(const std::string& skin) {
  if (skin.empty())
    return ItemProblem{"Must specify skin file name", kErrorTitle, PromptIcon::Error};
  return std::nullopt;
}

}  // namespace kw

// ItemRules: the item dialogs' field checks, as functions without widgets.
// What the item dialogs do with their fields on OK: the checks and their messages, the filled-in
// defaults, and the formats the fields are shown in. Standard C++ only, so tests need no window.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Prompts.h"
#include "modelcompile/ModelProject.h"

namespace kw {

// A refused OK: the message box to show; the dialog stays open.
struct ItemProblem {
  std::string_view text;
  std::string_view title;
  PromptIcon icon;
};

inline constexpr std::string_view kNoItemsSelected = "No items were selected!";
inline constexpr std::string_view kWarningTitle = "Warning";
inline constexpr std::string_view kErrorTitle = "Error";

// The sequence dialog's fields as typed.
struct SequenceFields {
  std::string name;
  std::string smdFile;
  std::string activity;
  std::string strength;  // read with atol, only when the activity is not empty
  bool loop = false;
  int32_t rotate = 0;  // 0 "NONE", 1 "RZ"
  std::string amount;  // read with atof, only when rotate is not 0
  std::string fps;     // read with atof
  std::vector<std::string> commands;
  std::vector<EventItem> events;
};

// The fields as the dialog shows them on opening: fps "%2.3f", the amount "%2.2f" only when
// rotate is not 0, the strength "%d" only when there is an activity.
SequenceFields SequenceFieldsOf(const SequenceItem& item);

// OK of the sequence dialog: the checks run in a fixed order and the first failed one is the
// message. The record changes only when every check passes: a refused OK followed by Cancel
// must not leave a sequence without a name (the project file would end its list there).
std::optional<ItemProblem> ApplySequenceFields(const SequenceFields& fields, SequenceItem& item);

// OK of the item dialogs: fills the defaults ("0 0 0" for an empty translation or rotation) and
// checks the required fields, in the order the person is told about them.
std::optional<ItemProblem> CheckAttachment(AttachmentItem& item);
std::optional<ItemProblem> CheckLod(const LodItem& item);
std::optional<ItemProblem> CheckSkin(const std::string& skin);

// "%2.2f", printf-exact and independent of the locale.
std::string FormatTwoDecimals(double value);

}  // namespace kw

// Checks, the replacement question and the messages around ReplaceInSmdFile.
#include "smdtools/SmdReplaceAll.h"

#include <cctype>
#include <string_view>

#include "smdtools/SmdMaterialReplace.h"

namespace kw {
namespace {

// Carries one material rename from request to final message. ReplaceAll stops at the first empty
// field, then at a declined question, and calls ReplaceInSmdFile only after both, so neither early
// exit touches the file. The failure value of the result picks the message and the outcome
// together; a rename that matched no line still returns Replaced and differs only in its text.
constexpr const char* kSmdError = "SMD ERROR";

ReplaceAllOutcome Refuse(Prompts& prompts, const char* text) {
  prompts.Tell(text, kSmdError, PromptIcon::Error);
  return ReplaceAllOutcome::Refused;
}

std::string Question(const ReplaceAllRequest& request) {
  return "Replace \"" + request.oldText + "\" with \"" + request.newText + "\" in \r\n\"" +
         request.path + "\" ?";
}

// Only whole material names of triangles change, so the person is told how many there were
// (none: the file was left as it was).
std::string Done(const ReplaceAllRequest& request, uint64_t lines) {
  if (lines == 0)
    return "No triangle uses the material \"" + request.oldText + "\": " + request.path +
           " is unchanged";
  return "Replaced \"" + request.oldText + "\" with \"" + request.newText + "\" on " +
         std::to_string(lines) + (lines == 1 ? " material line" : " material lines");
}

// Why a new material name cannot stand on a material line, or empty. The line holds the name
// alone and is read up to its first blank; a line that starts with "end" ends the triangles, and
// a line break would start a line of its own: the SMD would no longer read as it did.
std::string NameProblem(std::string_view name) {
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return "it holds a line break or another control character";
    if (c == ' ' || c == '"') return "it holds a blank or a double quote";
  }
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.rfind("end", 0) == 0)
    return "a material line that starts with \"end\" ends the triangles";
  if (lower == "triangles" || lower == "nodes" || lower == "skeleton" || lower == "version")
    return std::string("\"").append(name).append("\" is a word of the SMD format");
  return {};
}

std::string WithReason(const std::string& reason) {
  // An empty reason adds no line break either, so the message does not end in a blank line.
  return reason.empty() ? std::string() : "\r\n" + reason;
}

}  // namespace

ReplaceAllOutcome ReplaceAll(const ReplaceAllRequest& request, Prompts& prompts) {
  if (request.path.empty()) return Refuse(prompts, "No Reference SMD File Specified");
  if (request.oldText.empty()) return Refuse(prompts, "No Old Material Specified");
  if (request.newText.empty()) return Refuse(prompts, "No New Material Specified");
  if (std::string problem = NameProblem(request.newText); !problem.empty()) {
    prompts.Tell("The new material name \"" + request.newText + "\" cannot be used: " + problem,
                 kSmdError, PromptIcon::Error);
    return ReplaceAllOutcome::Refused;
  }
  if (request.askFirst && prompts.Show(Question(request), "Replace Material", PromptIcon::None,
                                       PromptButtons::OkCancel) != PromptAnswer::Ok)
    return ReplaceAllOutcome::Cancelled;

  SmdReplaceResult result = ReplaceInSmdFile(request.path, request.oldText, request.newText);
  switch (result.failure) {
    case SmdReplaceFailure::None:
      prompts.Show(Done(request, result.replacements), "Replace Material", PromptIcon::Information,
                   PromptButtons::Ok);
      return ReplaceAllOutcome::Replaced;
    case SmdReplaceFailure::EmptyFile:
      prompts.Show("Bad size for SMD file " + request.path, request.applicationName,
                   PromptIcon::None, PromptButtons::Ok);
      return ReplaceAllOutcome::Failed;
    case SmdReplaceFailure::CannotRead:
      prompts.Tell("Unable to read " + request.path + WithReason(result.reason), kSmdError,
                   PromptIcon::Error);
      return ReplaceAllOutcome::Failed;
    case SmdReplaceFailure::CannotWrite:
      // The file was not touched; the second line says what went wrong.
      prompts.Tell("Unable to write " + request.path + WithReason(result.reason), kSmdError,
                   PromptIcon::Error);
      return ReplaceAllOutcome::Failed;
  }
  return ReplaceAllOutcome::Failed;
}

}  // namespace kw

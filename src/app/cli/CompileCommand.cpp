// `kilnworks compile PROJECT.sc [--sdk DIR] [--game DIR] [--materials DIR]`: the Compile button
// of the model compile page without the window: writes the QC, runs studiomdl on it with the
// project's option switches and prints the status window's text.
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/ModelCompileCli.h"
#include "modelcompile/ModelCompile.h"

namespace kw::cli {
namespace {

// The status window on a terminal: its text is printed once the tool has ended.
class TerminalStatusView : public CompileStatusView {
 public:
  std::string& LogText() override { return text_; }
  void ShowStatus() override {}
  ToolProgress* Progress() override { return nullptr; }
  void LogTextChanged() override {}

 private:
  std::string text_;
};

}  // namespace

int RunCompileCommand(const std::vector<std::string>& args) {
  const char* usage = "kilnworks compile PROJECT.sc [--sdk DIR] [--game DIR] [--materials DIR]";
  std::optional<ModelCompileArgs> parsed =
      ParseModelCompileArgs(args, {"sdk", "game", "materials"}, usage);
  if (!parsed) return kExitUsage;
  ModelCompileSession session;
  if (!OpenModelProject(*parsed, session)) return kExitFailed;
  ModelCompileContext context = session.Context();
  TerminalStatusView status;
  CompileOutcome outcome = CompileModel(context, status);
  session.toolOutput.SetTarget(nullptr);
  if (outcome == CompileOutcome::QcRefused || outcome == CompileOutcome::ToolMissing)
    return kExitFailed;
  PrintWindowText(status.LogText());
  return outcome == CompileOutcome::Finished ? kExitOk : kExitFailed;
}

}  // namespace kw::cli

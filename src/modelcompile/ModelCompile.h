// CompileModel: the Compile button of the model compile page. Generates the QC, finds
// studiomdl.exe, runs it on a worker thread and puts the command line and the tool's output into
// the "StudioMDL Status" window, which it sees only through CompileStatusView.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/ToolCommand.h"

namespace kw {

class ToolProgress;
struct ModelCompileContext;

// The status window as the compile sees it; the page implements it with its window, the command
// line with the terminal.
class CompileStatusView {
 public:
  virtual ~CompileStatusView() = default;
  // The window's log text: QC generation empties it and makes it the tool output target; the
  // compile replaces it with the status text.
  virtual std::string& LogText() = 0;
  // Called once the tool has been found, before it runs: create the window on first use, centre
  // it over the page and show it.
  virtual void ShowStatus() = 0;
  // The progress bar to sweep while the tool runs, or nullptr.
  virtual ToolProgress* Progress() = 0;
  // LogText() has changed (output while the tool runs, and the final status text).
  virtual void LogTextChanged() = 0;
};

enum class CompileOutcome {
  QcRefused,       // GenerateQc said no; its message has been shown
  ToolMissing,     // studiomdl.exe is not in the SDK folder; "STUDIOMDL ERROR" shown
  ToolNotStarted,  // the runner could not start it; its message has been shown
  Finished,        // the tool ran (its success shows only in its text and its files)
};

// The studiomdl command after the program path: -game, the game folder and the QC path in
// double quotes, then the switch of every set bit in table order.
void AddStudiomdlArguments(ToolCommand& command, std::string_view gameDirectory,
                           std::string_view qcPath, int32_t studiomdlFlags);

// The whole compile. The QC file stays as written, whatever the tool does.
CompileOutcome CompileModel(ModelCompileContext& context, CompileStatusView& status);

}  // namespace kw

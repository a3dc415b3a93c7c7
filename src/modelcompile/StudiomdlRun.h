// One studiomdl run on a QC as a job: the command line, the tool's output in the log, and a
// verdict from the evidence: the exit status, the tool's ERROR lines and the compiled model under
// <game>/models/, found without regard to letter case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/JobControl.h"
#include "tools/JobToolRun.h"
#include "tools/ToolCommand.h"

namespace kw {

// The studiomdl command after the program path: -game and the game folder in double quotes, the
// switch of every set bit in table order, then the QC path in double quotes. studiomdl takes its
// last argument for the QC, so the switches come before it.
void AddStudiomdlArguments(ToolCommand& command, std::string_view gameDirectory,
                           std::string_view qcPath, int32_t studiomdlFlags);

// The $modelname of a QC text without its quotes ("props/crate01.mdl"); empty when it has none.
std::string QcModelName(std::string_view qcText);

// The verdict of a run: failed when the run did not end with status 0, when a line begins with
// "ERROR", or when no .mdl of modelName was written; else "Compiled models/<name>.mdl (N files)".
// written: the model's files the run wrote, relative to <game>/models/.
JobVerdict StudiomdlVerdict(const JobToolRun& run, const ToolCommand& command,
                            std::string_view modelName, const std::vector<std::string>& written);

// The line the QC compile page's log gets once studiomdl has ended.
inline constexpr const char* kStudiomdlThreadComplete = "\r\nStudioMDL Thread complete\r\n";

// The whole run as a job's work: reads the QC's $modelname, watches the model's files, runs the
// tool with its output into the log, then trailing; returns the verdict (the log's last line,
// which whoever shows the log adds).
JobWork StudiomdlWork(ToolCommand command, std::string gameDirectory, std::string qcPath,
                      std::string trailing = {});

class Prompts;
class SettingsStore;

// The QC compile (the page's Compile button and `kilnworks compile-qc`): studiomdl from the
// settings on an existing QC, without option switches, ending its log with the completion line.
// Nothing after "STUDIOMDL ERROR" when studiomdl.exe is missing.
std::optional<JobWork> PrepareQcCompile(const SettingsStore& settings, Prompts& prompts,
                                        const std::string& qcPath);

}  // namespace kw

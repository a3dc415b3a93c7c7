#include "modelcompile/StudiomdlRun.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/JobControl.h"
#include "common/Paths.h"
#include "common/Prompts.h"
#include "common/RegularFile.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "modelcompile/StudiomdlFlags.h"
#include "tools/SdkTools.h"
#include "tools/WrittenFiles.h"

namespace kw {
namespace {

// A file that can't be opened gives an empty text, which later ends as the verdict for a missing
// $modelname. Binary mode keeps any carriage returns, so QcModelName has to stop at them itself.
std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// "props/crate01.mdl" -> "props/crate01", the stem the compiled files share.
std::string ModelStem(std::string_view modelName) {
  std::string name = ToForwardSlashes(modelName);
  while (!name.empty() && name.front() == '/') name.erase(0, 1);
  if (HasExtensionIgnoringCase(name, ".mdl")) name.resize(name.size() - 4);
  return name;
}

}  // namespace

void AddStudiomdlArguments(ToolCommand& command, std::string_view gameDirectory,
                           std::string_view qcPath, int32_t studiomdlFlags) {
  command.AddWords(" -game");
  command.AddQuoted(gameDirectory);
  // A set bit whose table entry has no argument adds nothing to the command.
  for (const StudiomdlSwitch& option : kStudiomdlSwitches)
    if ((studiomdlFlags & option.bit) != 0 && !option.argument.empty())
      command.AddWords(option.argument);
  command.AddQuoted(qcPath);
}

std::string QcModelName(std::string_view qcText) {
  std::istringstream lines{std::string(qcText)};
  std::string line;
  while (std::getline(lines, line)) {
    size_t start = line.find_first_not_of(" \t");
    // 10 is the length of "$modelname". The keyword must be the first thing on its line after
    // blanks, so a commented-out line doesn't match.
    if (start == std::string::npos || !EqualsIgnoringCase(line.substr(start, 10), "$modelname"))
      continue;
    // For `$modelname "props/crate01.mdl"` start is 0, begin is 12 and end is 29, the closing
    // quote. An unquoted name runs to the line's end and loses its trailing blanks below.
    size_t begin = line.find_first_not_of(" \t\"", start + 10);
    if (begin == std::string::npos) return {};
    size_t end = line.find_first_of("\"\r\n", begin);
    std::string name = line.substr(begin, end == std::string::npos ? end : end - begin);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    return name;
  }
  return {};
}

JobVerdict StudiomdlVerdict(const JobToolRun& run, const ToolCommand& command,
                            std::string_view modelName, const std::vector<std::string>& written) {
  // The order decides which reason is reported: how the run ended comes first, then the tool's own
  // error line, then the missing name or model.
  if (std::optional<JobVerdict> ended = VerdictOfRun("studiomdl", run, command)) return *ended;
  if (!run.firstErrorLine.empty()) return JobVerdict::Failure("studiomdl: " + run.firstErrorLine);
  if (modelName.empty())
    return JobVerdict::Failure("the QC names no $modelname, so no compiled model can be checked");
  for (const std::string& file : written)
    if (HasExtensionIgnoringCase(file, ".mdl"))
      return JobVerdict::Success("Compiled models/" + file + " (" + std::to_string(written.size()) +
                                 (written.size() == 1 ? " file)" : " files)"));
  return JobVerdict::Failure("studiomdl wrote no models/" + ModelStem(modelName) + ".mdl");
}

JobWork StudiomdlWork(ToolCommand command, std::string gameDirectory, std::string qcPath,
                      std::string trailing) {
  return [command = std::move(command), game = std::move(gameDirectory), qc = std::move(qcPath),
          trailing = std::move(trailing)](JobControl& control) {
    std::string modelName = QcModelName(ReadTextFile(qc));
    // The watch is set up before the tool starts and asked for its files after it ends. Without a
    // model name it isn't asked at all.
    WrittenFilesWatch watch(JoinPath(game, "models"), ModelStem(modelName));
    JobToolRun run = RunToolInJob(control, command, {}, false);
    control.Output(trailing);
    return StudiomdlVerdict(run, command, modelName,
                            modelName.empty() ? std::vector<std::string>() : watch.Written());
  };
}

std::optional<JobWork> PrepareQcCompile(const SettingsStore& settings, Prompts& prompts,
                                        const std::string& qcPath) {
  std::optional<ToolCommand> tool =
      FindSdkTool(settings, prompts, kStudiomdlTool, "STUDIOMDL ERROR");
  if (!tool) return std::nullopt;
  // studiomdl would wait on a FIFO, and read a device such as /dev/zero, for ever.
  OpenedFile qc = OpenRegularFile(qcPath);
  if (!qc.file) {
    const int error = errno;
    prompts.Tell("Unable to open qc file " + qcPath + ": " +
                     (qc.notRegularReason.empty() ? std::strerror(error) : qc.notRegularReason),
                 "STUDIOMDL ERROR", PromptIcon::Error);
    return std::nullopt;
  }
  qc.file.reset();
  std::string game = settings.Get(settings::kGameDirectory);
  AddStudiomdlArguments(*tool, game, qcPath, 0);
  return StudiomdlWork(*tool, game, qcPath, kStudiomdlThreadComplete);
}

}  // namespace kw

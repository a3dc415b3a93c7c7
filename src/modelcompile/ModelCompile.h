// The Compile button of the model compile page, up to the run: generates the QC, finds
// studiomdl.exe and builds its command line from the settings and the option bits. The run
// itself is a job (StudiomdlWork), which the page starts and the command line waits for.
#pragma once

#include <optional>
#include <string>

#include "common/JobControl.h"

namespace kw {

struct ModelCompileContext;

struct PreparedModelCompile {
  std::string qcPath;
  std::string commandLine;  // as the log shows it
  JobWork work;
};

// Nothing when GenerateQc refused or studiomdl.exe is missing (the message has been shown). The
// QC file stays as written, whatever the tool does.
std::optional<PreparedModelCompile> PrepareModelCompile(ModelCompileContext& context);

}  // namespace kw

// JobVerdict: how a job ended, judged from its evidence (exit status, the files it should have
// written, the tool's own error lines), and the one line the log ends with.
#pragma once

#include <string>

namespace kw {

enum class JobOutcome { Succeeded, Failed, Stopped };

struct JobVerdict {
  JobOutcome outcome = JobOutcome::Succeeded;
  // For a success what was made ("Compiled models/props/crate01.mdl (6 files)"); otherwise the
  // reason ("studiomdl exited with 255: ERROR: ...").
  std::string text;

  bool Succeeded() const { return outcome == JobOutcome::Succeeded; }

  // The log's last line: the success text, "FAILED: <reason>" or "STOPPED: <reason>".
  std::string Line() const;

  static JobVerdict Success(std::string text) { return {JobOutcome::Succeeded, std::move(text)}; }
  static JobVerdict Failure(std::string reason) { return {JobOutcome::Failed, std::move(reason)}; }
  static JobVerdict Stop(std::string reason = "stopped") {
    return {JobOutcome::Stopped, std::move(reason)};
  }
};

}  // namespace kw

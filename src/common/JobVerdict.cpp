/*
 * Builds a verdict's log line, putting a prefix before the reason unless the job succeeded.
 */
#include "common/JobVerdict.h"

namespace kw {

std::string JobVerdict::Line() const {
  switch (outcome) {
    case JobOutcome::Succeeded:
      return text;
    case JobOutcome::Failed:
      return "FAILED: " + text;
    case JobOutcome::Stopped:
      return "STOPPED: " + text;
  }
  return text;
}

}  // namespace kw

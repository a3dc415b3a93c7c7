// What a batch decompile reports: every model's verdict, time, files and bytes, as JSON or CSV
// (chosen by the report file's extension), and the summary of its failures grouped by reason.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/Result.h"
#include "decompiler/batch/BatchRun.h"

namespace kw {

enum class ReportFormat { Json, Csv };

// The format a report path asks for by its extension (".json", ".csv", any letter case);
// nothing for any other.
std::optional<ReportFormat> ReportFormatOf(const std::string& path);

// `outcomes` in the order of `models`.
std::string BatchReportText(const std::vector<BatchModel>& models,
                            const std::vector<BatchOutcome>& outcomes, ReportFormat format);

// Written whole or not at all (through a temporary renamed over the path).
Status WriteBatchReport(const std::string& path, const std::vector<BatchModel>& models,
                        const std::vector<BatchOutcome>& outcomes);

// The kind of a reason: its text up to the first ": " (the path or detail after it differs
// from model to model), so that "Unable to load vertices file: a.vtx" and "...: b.vtx" group.
std::string ReasonKind(const std::string& reason);

struct ReasonGroup {
  std::string kind;
  std::vector<size_t> models;  // indices, in the order of `models`
};
// The failed models by the kind of their reason, the largest group first.
std::vector<ReasonGroup> GroupFailures(const std::vector<BatchOutcome>& outcomes);

}  // namespace kw

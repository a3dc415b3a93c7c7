#include "decompiler/batch/BatchReport.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "common/Format.h"
#include "common/Paths.h"
#include "common/ReplacingFile.h"

namespace kw {
namespace {

// A field quoted when it holds a separator, a quote or a line break; quotes doubled.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string Seconds(double seconds) {
  return StrPrintf("%.3f", seconds);
}

std::string Json(const std::vector<BatchModel>& models, const std::vector<BatchOutcome>& outcomes) {
  std::string out = "{\n  \"models\": [";
  for (size_t i = 0; i < models.size(); ++i) {
    const BatchModel& m = models[i];
    const BatchOutcome& o = outcomes[i];
    out += i == 0 ? "\n" : ",\n";
    out += "    {\"model\": " + JsonString(m.name) + ", \"source\": " + JsonString(m.source) +
           ", \"folder\": " + JsonString(m.folder) +
           ", \"verdict\": " + JsonString(VerdictWord(o.verdict)) +
           ", \"reason\": " + JsonString(o.reason) + ", \"seconds\": " + Seconds(o.seconds) +
           ", \"files\": " + std::to_string(o.files) + ", \"bytes\": " + std::to_string(o.bytes) +
           "}";
  }
  out += "\n  ]\n}\n";
  return out;
}

std::string Csv(const std::vector<BatchModel>& models, const std::vector<BatchOutcome>& outcomes) {
  std::string out = "model,source,folder,verdict,reason,seconds,files,bytes\n";
  for (size_t i = 0; i < models.size(); ++i) {
    const BatchModel& m = models[i];
    const BatchOutcome& o = outcomes[i];
    out += CsvField(m.name) + ',' + CsvField(m.source) + ',' + CsvField(m.folder) + ',' +
           VerdictWord(o.verdict) + ',' + CsvField(o.reason) + ',' + Seconds(o.seconds) + ',' +
           std::to_string(o.files) + ',' + std::to_string(o.bytes) + '\n';
  }
  return out;
}

}  // namespace

std::optional<ReportFormat> ReportFormatOf(const std::string& path) {
  auto endsWith = [&](std::string_view extension) {
    return path.size() > extension.size() &&
           EqualsIgnoringCase(std::string_view(path).substr(path.size() - extension.size()),
                              extension);
  };
  if (endsWith(".json")) return ReportFormat::Json;
  if (endsWith(".csv")) return ReportFormat::Csv;
  return std::nullopt;
}

std::string BatchReportText(const std::vector<BatchModel>& models,
                            const std::vector<BatchOutcome>& outcomes, ReportFormat format) {
  return format == ReportFormat::Json ? Json(models, outcomes) : Csv(models, outcomes);
}

Status WriteBatchReport(const std::string& path, const std::vector<BatchModel>& models,
                        const std::vector<BatchOutcome>& outcomes) {
  const std::optional<ReportFormat> format = ReportFormatOf(path);
  if (!format) return Fail(ErrorKind::Refused, path + ": a report is a .json or a .csv file");
  Result<ReplacingFile> file = ReplacingFile::Create(path);
  if (!file) return file.failure();
  const std::string text = BatchReportText(models, outcomes, *format);
  const bool whole = std::fwrite(text.data(), 1, text.size(), file->File()) == text.size();
  return file->Commit(whole);
}

std::string ReasonKind(const std::string& reason) {
  const size_t colon = reason.find(": ");
  const size_t semicolon = reason.find("; ");
  return reason.substr(0, std::min(colon, semicolon));
}

std::vector<ReasonGroup> GroupFailures(const std::vector<BatchOutcome>& outcomes) {
  std::vector<ReasonGroup> groups;
  std::map<std::string, size_t> byKind;
  for (size_t i = 0; i < outcomes.size(); ++i) {
    if (outcomes[i].verdict != BatchVerdict::Failed) continue;
    const std::string kind = ReasonKind(outcomes[i].reason);
    auto [it, added] = byKind.emplace(kind, groups.size());
    if (added) groups.push_back({kind, {}});
    groups[it->second].models.push_back(i);
  }
  std::stable_sort(groups.begin(), groups.end(), [](const ReasonGroup& a, const ReasonGroup& b) {
    return a.models.size() > b.models.size();
  });
  return groups;
}

}  // namespace kw

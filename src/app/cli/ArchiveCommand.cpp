// `kilnworks archive list|extract|verify ARCHIVE ...`: the entries of a VPK or GMA archive.
//   list ARCHIVE [GLOB ...]             one line per entry: path, size, where it is stored
//   extract ARCHIVE [GLOB ...] -o DIR [--jobs N]
//                                       the entries written under DIR, their paths kept, by N
//                                       threads (default: one for every 64 files or 4 MB, at
//                                       most 8 and the cores there are)
//   verify ARCHIVE                      every CRC and MD5 the archive holds, compared
// Lists go to stdout, refusals, failures and the closing count to stderr. Extraction writes the
// files itself rather than through a job: it must go at the speed of a copy.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/OutputFolder.h"
#include "archives/EntryGlob.h"
#include "archives/ExtractEntries.h"
#include "archives/OpenArchive.h"
#include "archives/VerifyArchive.h"
#include "common/Format.h"

namespace kw::cli {
namespace {

struct ArchiveArguments {
  std::string action;
  std::string archive;
  std::vector<std::string> patterns;
  std::string output;
  unsigned threads = 0;  // 0: the extraction's default
};

// More threads than this only wait on each other.
constexpr long kMaxJobs = 64;

// Empty on success, else what is wrong.
std::string ParseArguments(const std::vector<std::string>& args, ArchiveArguments& out) {
  if (args.empty()) return "no action given (list, extract or verify)";
  out.action = args[0];
  if (out.action != "list" && out.action != "extract" && out.action != "verify")
    return "unknown action " + out.action + " (list, extract or verify)";
  bool haveOutput = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-o" || a == "--output") {
      if (haveOutput) return "-o is given twice";
      if (i + 1 >= args.size() || args[i + 1].empty()) return "-o needs a folder";
      out.output = args[++i];
      haveOutput = true;
    } else if (a == "--jobs" || a == "-j") {
      if (i + 1 >= args.size()) return a + " needs a number of threads";
      const std::string& n = args[++i];
      char* end = nullptr;
      const long jobs = std::strtol(n.c_str(), &end, 10);
      if (n.empty() || *end != '\0' || jobs < 1 || jobs > kMaxJobs)
        return a + " takes a number from 1 to " + std::to_string(kMaxJobs) + ", not " + n;
      out.threads = static_cast<unsigned>(jobs);
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option " + a;
    } else if (a.empty()) {
      return out.archive.empty() ? "an empty archive path" : "an empty pattern";
    } else if (out.archive.empty()) {
      out.archive = a;
    } else {
      out.patterns.push_back(a);
    }
  }
  if (out.archive.empty()) return "no archive given";
  if (out.action == "extract" && !haveOutput) return "no output folder given (-o DIR)";
  if (out.action != "extract" && haveOutput) return "-o is for extract only";
  if (out.action != "extract" && out.threads != 0) return "--jobs is for extract only";
  if (out.action == "verify" && !out.patterns.empty()) return "verify takes no patterns";
  return {};
}

// "preload 16 + 000 @ 5120": the preload bytes kept in the directory, then the data file
// ("dir" for the directory file itself, "addon" for a GMA) and the data's offset in it.
void AppendWhere(std::string& line, const Archive& archive, const ArchiveEntry& entry) {
  if (entry.preloadSize > 0) {
    line += "preload ";
    AppendInt(line, entry.preloadSize);
    if (entry.length == 0) return;
    line += " + ";
  }
  if (entry.part == kDirectoryPart)
    line += archive.format() == ArchiveFormat::Gma ? "addon" : "dir";
  else
    line += StrPrintf("%03d", entry.part);
  line += " @ ";
  AppendInt(line, entry.offset);
}

// True when every pattern took an entry; a line for each that took none.
bool ReportUnmatched(const EntrySelection& selection) {
  for (const std::string& pattern : selection.unmatched)
    std::fprintf(stderr, "archive: no entry matches %s\n", pattern.c_str());
  return selection.unmatched.empty();
}

int List(const Archive& archive, const ArchiveArguments& parsed) {
  const EntrySelection selection = SelectEntries(archive.Entries(), parsed.patterns);
  std::string text;
  text.reserve(selection.entries.size() * 80);
  int64_t bytes = 0;
  for (size_t index : selection.entries) {
    const ArchiveEntry& entry = archive.Entries()[index];
    text += entry.path;
    text += '\t';
    AppendInt(text, entry.Size());
    text += '\t';
    AppendWhere(text, archive, entry);
    text += '\n';
    bytes += entry.Size();
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fprintf(stderr, "%zu entries, %lld bytes\n", selection.entries.size(),
               static_cast<long long>(bytes));
  return ReportUnmatched(selection) ? kExitOk : kExitFailed;
}

int Extract(const Archive& archive, const ArchiveArguments& parsed) {
  const EntrySelection selection = SelectEntries(archive.Entries(), parsed.patterns);
  const bool allMatched = ReportUnmatched(selection);
  if (!MakeOutputFolder(parsed.output, "archive")) return kExitFailed;
  const ExtractReport report = ExtractEntries(
      archive, selection.entries, parsed.output,
      [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }, parsed.threads);
  std::fprintf(stderr, "Extracted %d %s (%lld bytes) into %s", report.written,
               report.written == 1 ? "file" : "files", static_cast<long long>(report.bytes),
               parsed.output.c_str());
  if (report.refused || report.failed)
    std::fprintf(stderr, "; %d refused, %d failed", report.refused, report.failed);
  std::fprintf(stderr, "\n");
  return allMatched && report.refused == 0 && report.failed == 0 ? kExitOk : kExitFailed;
}

int Verify(const Archive& archive) {
  const VerifyReport report = VerifyArchive(archive);
  for (const Error& problem : report.problems)
    std::fprintf(stderr, "%s\n", problem.message.c_str());
  if (report.problems.empty()) {
    std::fprintf(stderr, "%d checksums checked: all match\n", report.checked);
    return kExitOk;
  }
  std::fprintf(stderr, "%zu of %d checksums do not match\n", report.problems.size(),
               report.checked);
  return kExitFailed;
}

}  // namespace

int RunArchiveCommand(const std::vector<std::string>& args) {
  ArchiveArguments parsed;
  if (std::string problem = ParseArguments(args, parsed); !problem.empty()) {
    std::fprintf(stderr, "archive: %s\n", problem.c_str());
    PrintUsage("archive");
    return kExitUsage;
  }
  Result<Archive> archive = OpenArchive(parsed.archive);
  if (!archive) {
    std::fprintf(stderr, "archive: %s\n", archive.error().c_str());
    return kExitFailed;
  }
  if (parsed.action == "list") return List(*archive, parsed);
  if (parsed.action == "extract") return Extract(*archive, parsed);
  return Verify(*archive);
}

}  // namespace kw::cli

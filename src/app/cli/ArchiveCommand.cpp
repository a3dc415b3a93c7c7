// `kilnworks archive list|extract|verify ARCHIVE ...`: the entries of a VPK or GMA archive.
//   list ARCHIVE [GLOB ...]             one line per entry: path, size, where it is stored
//   extract ARCHIVE [GLOB ...] -o DIR [--jobs N]
//                                       the entries written under DIR, their paths kept, by N
//                                       threads (default: one for every 64 files or 4 MB, at
//                                       most 8 and the cores there are)
//   verify ARCHIVE                      every CRC and MD5 the archive holds, compared
// Lists and the closing verdicts of extract and verify go to stdout; a list's count, refusals,
// failures and mismatches to stderr (and the verdict of a run that had them). Extraction writes the
// files itself rather than through a job: it must go at the speed of a copy.
#include <cstdio>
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

ArchiveArguments ReadArguments(const ParsedArgs& args) {
  ArchiveArguments out;
  out.action = args.Action();
  out.archive = args.Operands().front();
  out.patterns.assign(args.Operands().begin() + 1, args.Operands().end());
  out.output = args.Value("-o");
  out.threads = static_cast<unsigned>(args.Number("--jobs"));  // the table's range
  return out;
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
  // The listing alone on stdout, so that it can be piped; its count beside it, on stderr.
  std::fflush(stdout);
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
  // The count is the result; with refusals or failures it is the error's last line.
  const bool complete = report.refused == 0 && report.failed == 0;
  std::FILE* stream = complete ? stdout : stderr;
  std::fprintf(stream, "Extracted %d %s (%lld bytes) into %s", report.written,
               report.written == 1 ? "file" : "files", static_cast<long long>(report.bytes),
               parsed.output.c_str());
  if (!complete) std::fprintf(stream, "; %d refused, %d failed", report.refused, report.failed);
  std::fprintf(stream, "\n");
  return allMatched && complete ? kExitOk : kExitFailed;
}

int Verify(const Archive& archive) {
  const VerifyReport report = VerifyArchive(archive);
  for (const Error& problem : report.problems)
    std::fprintf(stderr, "%s\n", problem.message.c_str());
  if (report.problems.empty()) {
    std::printf("%d checksums checked: all match\n", report.checked);
    return kExitOk;
  }
  std::fprintf(stderr, "%zu of %d checksums do not match\n", report.problems.size(),
               report.checked);
  return kExitFailed;
}

}  // namespace

int RunArchiveCommand(const std::vector<std::string>& args) {
  ParsedArgs options;
  if (std::optional<int> done = ReadCommandLine("archive", args, options)) return *done;
  const ArchiveArguments parsed = ReadArguments(options);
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

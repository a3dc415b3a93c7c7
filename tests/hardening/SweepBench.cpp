// The sweep's scratch folder and the properties checked after every variant.
#include "SweepBench.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "decompiler/output/JobLog.h"
#include "decompiler/output/OutputNames.h"
#include "support/QcOutputCheck.h"

namespace kw::test {
namespace fs = std::filesystem;

namespace {

// 64 MiB, or 67,108,864 bytes, granted to a job whatever the size of its input, so that a tiny
// model is not held to a tiny output.
constexpr uint64_t kFixedAllowance = uint64_t{64} << 20;
constexpr uint64_t kBytesPerInputByte = 4096;
constexpr size_t kLongestClearMessage = 2048;

bool EndsWith(const std::string& text, const char* tail) {
  const size_t n = std::char_traits<char>::length(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// "nan" or "inf" standing as a number of its own (after a blank or a minus sign).
bool HoldsNonFiniteNumber(const std::string& text) {
  for (const char* word : {"nan", "inf"}) {
    // The search resumes one character after a hit, so a rejected hit does not hide a later one.
    // In "info -inf" the first hit fails because 'o' follows it, and the second counts because it
    // stands after a minus sign and ends the text.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
      const bool startsNumber = at > 0 && (IsSpace(text[at - 1]) || text[at - 1] == '-');
      const bool endsNumber = at + 3 >= text.size() || IsSpace(text[at + 3]);
      if (startsNumber && endsNumber) return true;
    }
  }
  return false;
}

}  // namespace

uint64_t OutputLimit(uint64_t inputBytes) {
  // An input of 10,000 bytes may yield 67,108,864 + 40,960,000 = 108,068,864 bytes.
  return kFixedAllowance + kBytesPerInputByte * inputBytes;
}

SweepBench::SweepBench(const CorpusModel& model)
    : model_(model), in_(root_.File("in")), out_(root_.File("out")) {
  // Only in/ is made here; Run makes out/ afresh for each variant. The model is held by reference
  // and read again in every run, so it must outlive the bench.
  fs::create_directories(in_);
  for (const CorpusFile& file : model_.files) WriteInput(file, file.bytes);
}

void SweepBench::WriteInput(const CorpusFile& file, const std::vector<uint8_t>& bytes) const {
  // Truncation matters when a shorter image replaces a longer one, since the old tail would
  // otherwise stay. The stream is a temporary and closes at the end of this statement, so the
  // bytes have left its buffer before a job reads the file.
  std::ofstream(fs::path(in_) / file.fileName, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

VariantOutcome SweepBench::Run(size_t fileIndex, const std::vector<uint8_t>& bytes, int options) {
  const CorpusFile& damaged = model_.files[fileIndex];
  WriteInput(damaged, bytes);
  std::error_code ec;
  fs::remove_all(out_, ec);
  fs::create_directories(out_);

  VariantOutcome outcome;
  JobLog log;
  RecordingPrompts prompts;
  const auto start = std::chrono::steady_clock::now();
  outcome.result = RunDecompileJob(
      {(fs::path(in_) / model_.Mdl().fileName).string(), out_, options}, log, prompts);
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  outcome.prompts = std::move(prompts.prompts);

  const uint64_t inputBytes = model_.TotalBytes() - damaged.bytes.size() + bytes.size();
  CheckFolders(fileIndex, bytes.size(), outcome);
  CheckOutput(inputBytes, outcome);
  CheckCreatedFiles(log.Snapshot(), outcome);
  QcCheck qc = CheckDecompiledQc(out_);
  for (std::string& problem : qc.problems) outcome.problems.push_back(std::move(problem));
  outcome.missingFiles = std::move(qc.missing);
  CheckMessages(outcome);
  WriteInput(damaged, damaged.bytes);
  return outcome;
}

void SweepBench::CheckFolders(size_t fileIndex, uint64_t damagedSize,
                              VariantOutcome& outcome) const {
  std::set<std::string> top;
  for (const auto& entry : fs::directory_iterator(root_.path()))
    top.insert(entry.path().filename());
  if (top != std::set<std::string>{"in", "out"})
    outcome.problems.push_back("the scratch folder holds more than in/ and out/");
  size_t inputs = 0;
  for (const auto& entry : fs::directory_iterator(in_)) {
    ++inputs;
    const std::string name = entry.path().filename();
    auto file = std::find_if(model_.files.begin(), model_.files.end(),
                             [&](const CorpusFile& f) { return f.fileName == name; });
    if (file == model_.files.end()) {
      outcome.problems.push_back("a file appeared beside the model: " + name);
      continue;
    }
    // The file's position in the model tells whether it is the replaced one, which must still have
    // its damaged length; the others must have their original length.
    const uint64_t expected =
        size_t(file - model_.files.begin()) == fileIndex ? damagedSize : file->bytes.size();
    if (!entry.is_regular_file() || entry.file_size() != expected)
      outcome.problems.push_back("an input file was changed: " + name);
  }
  if (inputs != model_.files.size()) outcome.problems.push_back("an input file went missing");
}

void SweepBench::CheckOutput(uint64_t inputBytes, VariantOutcome& outcome) const {
  const fs::path out = fs::canonical(out_);
  for (auto it = fs::recursive_directory_iterator(out); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::directory_entry& entry = *it;
    if (entry.is_symlink()) {
      outcome.problems.push_back("a link was made in the output: " + entry.path().string());
      continue;
    }
    const fs::path real = fs::weakly_canonical(entry.path());
    auto [outEnd, realAt] = std::mismatch(out.begin(), out.end(), real.begin(), real.end());
    if (outEnd != out.end()) outcome.problems.push_back("written outside: " + real.string());
    if (!entry.is_regular_file()) continue;
    ++outcome.outputFiles;
    outcome.outputBytes += entry.file_size();
    const std::string name = entry.path().string();
    if ((EndsWith(name, ".smd") || EndsWith(name, ".vta")) && HoldsNonFiniteNumber(ReadFile(name)))
      outcome.problems.push_back("nan or inf written in " + entry.path().filename().string());
  }
  if (outcome.outputBytes > OutputLimit(inputBytes))
    outcome.problems.push_back("wrote " + std::to_string(outcome.outputBytes) + " bytes from " +
                               std::to_string(inputBytes) + " input bytes");
  // A loaded model has its budget; the files kept hold no more than it.
  if (outcome.result.outputBudget > 0 &&
      outcome.outputBytes > static_cast<uint64_t>(outcome.result.outputBudget))
    outcome.problems.push_back("wrote " + std::to_string(outcome.outputBytes) +
                               " bytes, past the job's budget of " +
                               std::to_string(outcome.result.outputBudget));
}

// Each "Creating" line names a file relative to the output folder (animations) or by its whole
// path (the QC and the meshes). A file met again (an animation several sequences name) is logged
// again under the very same name; two different names never differ in letter case only, and
// the output folder holds one file per name (fewer only when the job failed).
void SweepBench::CheckCreatedFiles(const std::string& log, VariantOutcome& outcome) const {
  constexpr std::string_view kCreating = "Creating ";
  std::map<std::string, std::string> byFolded;  // folded name -> the name as logged
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(kCreating, 0) != 0) continue;
    std::string name = line.substr(kCreating.size());
    if (name.rfind(out_ + "/", 0) == 0) name = name.substr(out_.size() + 1);
    const auto [first, fresh] = byFolded.emplace(FoldedName(name), name);
    if (!fresh && first->second != name)
      outcome.problems.push_back("two records written into one file: " + first->second + " and " +
                                 name);
  }
  // Every file in the folder is one the log names, and every name logged is a file there,
  // unless the job said it failed: a file whose writing failed part-way is not kept.
  size_t named = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out_)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), out_).string();
    const auto found = byFolded.find(FoldedName(name));
    if (found != byFolded.end() && found->second == name)
      ++named;
    else
      outcome.problems.push_back("a file the log does not name: " + name);
  }
  const bool failed = !outcome.result.Succeeded();
  if (named != byFolded.size() && !failed)
    outcome.problems.push_back("the log names " + std::to_string(byFolded.size()) +
                               " files, the output folder holds " + std::to_string(named));
}

void SweepBench::CheckMessages(VariantOutcome& outcome) {
  const bool refused = !outcome.result.completed;
  bool errorShown = false;
  for (const RecordedPrompt& prompt : outcome.prompts) {
    // all_of is true for an empty range, so an empty text counts as blank too.
    const bool blank = std::all_of(prompt.text.begin(), prompt.text.end(), IsSpace);
    if (blank || prompt.title.empty() || prompt.text.size() > kLongestClearMessage)
      outcome.problems.push_back("an unclear message: \"" + prompt.text.substr(0, 200) + "\"");
    errorShown |= prompt.icon == PromptIcon::Error;
  }
  // One error prompt anywhere in the run is enough. A completed job is not held to this, whatever
  // icons it showed.
  if (refused && !errorShown) outcome.problems.push_back("refused without an error message");
}

std::vector<size_t> CutLengths(size_t size, size_t everyUpTo, size_t spread) {
  std::set<size_t> lengths;
  for (size_t n = 0; n < size && n <= everyUpTo; ++n) lengths.insert(n);
  // With size 10, everyUpTo 3 and spread 3, the first loop gives 0 to 3 and this one 3 + 6 * i /
  // 3, that is 3, 5, 7 and 9. The set merges the second 3, and the last length is size - 1, so the
  // file is always cut by at least one byte.
  if (size > everyUpTo && spread > 0)
    for (size_t i = 0; i <= spread; ++i)
      lengths.insert(everyUpTo + (size - 1 - everyUpTo) * i / spread);
  lengths.erase(size);
  return {lengths.begin(), lengths.end()};
}

std::vector<size_t> FlipOffsets(size_t size, size_t everyUpTo, size_t spread, uint32_t seed) {
  std::set<size_t> offsets;
  for (size_t n = 0; n < std::min(size, everyUpTo); ++n) offsets.insert(n);
  // Xorshift never leaves a state of zero, so the lowest bit is forced on. Seeds 4 and 5 therefore
  // give the same offsets.
  uint32_t state = seed | 1;
  if (size > everyUpTo)
    for (size_t i = 0; i < spread; ++i) {
      state ^= state << 13, state ^= state >> 17, state ^= state << 5;  // xorshift32
      // The remainder keeps the offset between everyUpTo and size - 1. Repeated draws merge in the
      // set, so fewer than `spread` offsets may be added.
      offsets.insert(everyUpTo + state % (size - everyUpTo));
    }
  return {offsets.begin(), offsets.end()};
}

std::vector<uint8_t> Flipped(const std::vector<uint8_t>& bytes, size_t offset) {
  static constexpr uint8_t kMasks[] = {0xFF, 0x80, 0x01, 0x40, 0x7F, 0x10};
  std::vector<uint8_t> damaged = bytes;
  // The offset must lie inside the image. No mask is zero, so the byte always changes; offset 8
  // picks index 8 % 6 = 2, the mask 0x01.
  damaged[offset] ^= kMasks[offset % std::size(kMasks)];
  return damaged;
}

}  // namespace kw::test

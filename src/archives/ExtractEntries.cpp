// ExtractEntries: names checked, folders made without following links, then the files written
// by a few threads taking entries in the order their data lies, so that the archive is read
// front to back. The CRC of every byte costs about as much as the copy itself; with it shared
// among threads an extraction keeps up with a plain copy. Messages come out in entry order.
#include "archives/ExtractEntries.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "archives/EntryNames.h"
#include "common/Paths.h"
#include "common/ReplacingFile.h"

namespace kw {
namespace {

// The folders under the output folder, made part by part; each is checked once to be a real
// folder and not a link to somewhere else.
class OutputFolders {
 public:
  explicit OutputFolders(std::string root) : root_(std::move(root)) {}

  Status Ensure(std::string_view relative) {
    size_t end = 0;
    while ((end = relative.find('/', end)) != std::string_view::npos) {
      if (Status s = EnsureOne(std::string(relative.substr(0, end))); !s) return s;
      ++end;
    }
    return Ok();
  }

 private:
  Status EnsureOne(const std::string& folder) {
    if (ready_.count(folder)) return Ok();
    const std::string path = JoinPath(root_, folder);
    namespace fs = std::filesystem;
    std::error_code error;
    fs::file_type type = fs::symlink_status(path, error).type();
    if (error) {  // nothing there, or nothing that can be seen: make it
      std::error_code made;
      fs::create_directory(path, made);  // one made meanwhile by another worker is fine
      type = fs::symlink_status(path, error).type();
      if (error)
        return Fail(ErrorKind::Io,
                    "Unable to create the folder " + path + ": " + (made ? made : error).message());
    }
    if (type == fs::file_type::symlink)
      return Fail(ErrorKind::Refused,
                  path + " is a link: nothing is written through a link in the output folder");
    if (type != fs::file_type::directory)
      return Fail(ErrorKind::Io, path + " is a file where a folder is needed");
    ready_.insert(folder);
    return Ok();
  }

  std::string root_;
  std::unordered_set<std::string> ready_;
};

// The folder part of an entry path ("" for the root).
std::string_view FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

Status WriteEntry(const Archive& archive, const ArchiveEntry& entry, const std::string& path) {
  Result<ReplacingFile> file = ReplacingFile::Create(path);
  if (!file) return file.failure();
  std::FILE* out = file->File();
  Status streamed = archive.Stream(entry, [out, &path](std::span<const uint8_t> bytes) -> Status {
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size()) return Ok();
    return Fail(ErrorKind::Io, "Unable to write " + path + ": " + std::strerror(errno));
  });
  Status committed = file->Commit(streamed.ok());
  if (!streamed) return streamed;
  return committed;
}

unsigned ExtractThreads(unsigned asked, size_t files, int64_t bytes) {
  if (asked > 0) return asked;
  // A thread for every 64 files or 4 MB, at most 8 and the cores there are.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t byCount = files / 64 + 1;
  const auto byBytes = static_cast<size_t>(bytes / (4 << 20) + 1);
  return static_cast<unsigned>(std::min<size_t>({8, cores, std::max(byCount, byBytes)}));
}

// What became of each entry, by index into the archive's entries: told in the order of the
// selection once all is done, whatever the threads.
struct Outcomes {
  explicit Outcomes(size_t n) : refusal(n), result(n), written(n, false) {}
  std::vector<std::string> refusal;  // why a name was refused; empty when it was not
  std::vector<Status> result;        // why a file could not be made or written
  std::vector<bool> written;
};

// The entries whose names pass every rule (EntryNames.h); the others get their refusal.
std::vector<size_t> CheckNames(const std::vector<ArchiveEntry>& entries,
                               const std::vector<size_t>& selected, Outcomes& outcomes) {
  std::vector<size_t> named;
  for (size_t index : selected) {
    outcomes.refusal[index] = UnsafeEntryReason(entries[index].path);
    if (outcomes.refusal[index].empty()) named.push_back(index);
  }
  std::vector<size_t> clear;
  for (const NameConflict& conflict : FindNameConflicts(entries, named))
    outcomes.refusal[conflict.entry] = conflict.reason;
  for (size_t index : named)
    if (outcomes.refusal[index].empty()) clear.push_back(index);
  return clear;
}

// The folders of the entries, made in one thread so that each is made and checked once; gives
// the entries whose folder is there, in the order their data lies.
std::vector<size_t> PrepareFolders(const std::vector<ArchiveEntry>& entries,
                                   const std::vector<size_t>& named, const std::string& root,
                                   Outcomes& outcomes) {
  OutputFolders folders(root);
  std::vector<size_t> order;
  for (size_t index : named) {
    Status ready = folders.Ensure(entries[index].path);
    if (ready)
      order.push_back(index);
    else if (ready.kind() == ErrorKind::Refused)
      outcomes.refusal[index] = ready.error();
    else
      outcomes.result[index] = ready;
  }
  std::stable_sort(order.begin(), order.end(), [&entries](size_t a, size_t b) {
    if (entries[a].part != entries[b].part) return entries[a].part < entries[b].part;
    return entries[a].offset < entries[b].offset;
  });
  return order;
}

// Threads take whole runs of entries of one folder: files made in the same folder wait on each
// other in the kernel (the folder is locked for each creation and rename), files in different
// folders do not. Archives keep a folder's entries together.
void WriteInRuns(const Archive& archive, const std::vector<size_t>& order, const std::string& root,
                 unsigned threads, Outcomes& outcomes) {
  const std::vector<ArchiveEntry>& entries = archive.Entries();
  std::vector<size_t> runStarts;
  int64_t bytes = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    bytes += entries[order[i]].Size();
    if (i == 0 || FolderOf(entries[order[i]].path) != FolderOf(entries[order[i - 1]].path))
      runStarts.push_back(i);
  }
  runStarts.push_back(order.size());
  std::atomic<size_t> nextRun{0};
  auto work = [&] {
    for (size_t run = nextRun++; run + 1 < runStarts.size(); run = nextRun++) {
      for (size_t i = runStarts[run]; i < runStarts[run + 1]; ++i) {
        const ArchiveEntry& entry = entries[order[i]];
        outcomes.result[order[i]] = WriteEntry(archive, entry, JoinPath(root, entry.path));
      }
    }
  };
  const unsigned count = ExtractThreads(threads, order.size(), bytes);
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < count && t + 1 < runStarts.size(); ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones there are do the work
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  // Set once the threads are done: the flags share bytes.
  for (size_t index : order) outcomes.written[index] = outcomes.result[index].ok();
}

}  // namespace

ExtractReport ExtractEntries(const Archive& archive, const std::vector<size_t>& selected,
                             const std::string& outputFolder, const ExtractMessage& say,
                             unsigned threads) {
  const std::vector<ArchiveEntry>& entries = archive.Entries();
  Outcomes outcomes(entries.size());
  const std::vector<size_t> named = CheckNames(entries, selected, outcomes);
  const std::vector<size_t> order = PrepareFolders(entries, named, outputFolder, outcomes);
  WriteInRuns(archive, order, outputFolder, threads, outcomes);

  ExtractReport report;
  for (size_t index : selected) {
    const ArchiveEntry& entry = entries[index];
    if (!outcomes.refusal[index].empty()) {
      ++report.refused;
      say("Refused " + entry.path + ": " + outcomes.refusal[index]);
    } else if (!outcomes.result[index]) {
      ++report.failed;
      // The archive's own messages name the entry already: it is not said twice.
      std::string_view reason = outcomes.result[index].error();
      const std::string prefix = archive.Describe(entry) + ": ";
      if (reason.substr(0, prefix.size()) == prefix) reason.remove_prefix(prefix.size());
      say("Failed " + entry.path + ": " + std::string(reason));
    } else if (outcomes.written[index]) {
      ++report.written;
      report.bytes += entry.Size();
    }
  }
  return report;
}

}  // namespace kw

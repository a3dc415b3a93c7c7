// ExtractEntries: names checked, folders made without following links, files written in the
// order their data lies so that the archive is read front to back.
#include "archives/ExtractEntries.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
      if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
        return Fail(ErrorKind::Io,
                    "Unable to create the folder " + path + ": " + std::strerror(errno));
      if (lstat(path.c_str(), &info) != 0)
        return Fail(ErrorKind::Io,
                    "Unable to create the folder " + path + ": " + std::strerror(errno));
    }
    if (S_ISLNK(info.st_mode))
      return Fail(ErrorKind::Refused,
                  path + " is a link: nothing is written through a link in the output folder");
    if (!S_ISDIR(info.st_mode))
      return Fail(ErrorKind::Io, path + " is a file where a folder is needed");
    ready_.insert(folder);
    return Ok();
  }

  std::string root_;
  std::unordered_set<std::string> ready_;
};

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

}  // namespace

ExtractReport ExtractEntries(const Archive& archive, const std::vector<size_t>& selected,
                             const std::string& outputFolder, const ExtractMessage& say) {
  const std::vector<ArchiveEntry>& entries = archive.Entries();
  ExtractReport report;
  std::vector<bool> refused(entries.size(), false);
  auto refuse = [&](size_t index, const std::string& reason) {
    if (refused[index]) return;
    refused[index] = true;
    ++report.refused;
    say("Refused " + entries[index].path + ": " + reason);
  };
  std::vector<size_t> named;
  for (size_t index : selected) {
    std::string reason = UnsafeEntryReason(entries[index].path);
    if (reason.empty())
      named.push_back(index);
    else
      refuse(index, reason);
  }
  for (const NameConflict& conflict : FindNameConflicts(entries, named))
    refuse(conflict.entry, conflict.reason);

  std::vector<size_t> order;
  for (size_t index : named)
    if (!refused[index]) order.push_back(index);
  std::stable_sort(order.begin(), order.end(), [&entries](size_t a, size_t b) {
    if (entries[a].part != entries[b].part) return entries[a].part < entries[b].part;
    return entries[a].offset < entries[b].offset;
  });
  OutputFolders folders(outputFolder);
  for (size_t index : order) {
    const ArchiveEntry& entry = entries[index];
    Status done = folders.Ensure(entry.path);
    if (done) done = WriteEntry(archive, entry, JoinPath(outputFolder, entry.path));
    if (done) {
      ++report.written;
      report.bytes += entry.Size();
    } else if (done.kind() == ErrorKind::Refused) {
      refuse(index, done.error());
    } else {
      ++report.failed;
      say("Failed " + entry.path + ": " + done.error());
    }
  }
  return report;
}

}  // namespace kw

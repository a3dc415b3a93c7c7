#include "decompiler/batch/BatchInputs.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "archives/EntryGlob.h"
#include "archives/EntryNames.h"
#include "archives/OpenArchive.h"
#include "common/Paths.h"
#include "decompiler/batch/ArchiveModelFiles.h"
#include "decompiler/batch/FolderModelFiles.h"
#include "decompiler/loader/ModelFiles.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

bool HasExtension(std::string_view path, std::string_view extension) {
  return path.size() > extension.size() &&
         EqualsIgnoringCase(path.substr(path.size() - extension.size()), extension);
}

bool IsArchivePath(std::string_view path) {
  return HasExtension(path, ".vpk") || HasExtension(path, ".gma");
}

std::string WithoutExtension(std::string_view path) {
  return std::string(StripExtension(path));
}

// A source named on the command line with the patterns that follow it.
struct Source {
  std::string argument;
  bool folder = false;
  std::vector<std::string> patterns;
};

bool Chosen(const std::vector<std::string>& patterns, std::string_view path,
            std::vector<bool>& used) {
  if (patterns.empty()) return true;
  bool any = false;
  for (size_t i = 0; i < patterns.size(); ++i)
    if (GlobMatches(patterns[i], path)) {
      used[i] = true;
      any = true;
    }
  return any;
}

void NoteUnused(const Source& source, const std::vector<bool>& used, BatchInputs& out) {
  for (size_t i = 0; i < source.patterns.size(); ++i)
    if (!used[i])
      out.problems.push_back("no model of " + source.argument + " matches " + source.patterns[i]);
}

int64_t BytesOf(const ModelFileSource& files, const std::string& mdlPath) {
  int64_t bytes = files.SizeOf(mdlPath).value_or(0);
  for (const std::string& companion : FindCompanions(files, mdlPath))
    bytes += files.SizeOf(companion).value_or(0);
  return bytes;
}

void AddFolder(const Source& source, BatchInputs& out) {
  std::vector<std::string> found;  // paths relative to the folder
  std::error_code ec;
  const fs::path root(source.argument);
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || !HasExtension(it->path().string(), ".mdl")) continue;
    found.push_back(fs::relative(it->path(), root, ec).generic_string());
  }
  if (ec) out.problems.push_back("cannot search " + source.argument + ": " + ec.message());
  std::sort(found.begin(), found.end());
  std::vector<bool> used(source.patterns.size(), false);
  const auto files = std::make_shared<const FolderModelFiles>();
  for (const std::string& relative : found) {
    if (!Chosen(source.patterns, relative, used)) continue;
    BatchModel model;
    model.name = relative;
    model.source = source.argument;
    model.mdlPath = (root / relative).string();
    model.files = files;
    model.folder = WithoutExtension(relative);
    model.inputBytes = BytesOf(*files, model.mdlPath);
    out.models.push_back(std::move(model));
  }
  NoteUnused(source, used, out);
}

void AddArchive(const Source& source, BatchInputs& out) {
  Result<Archive> opened = OpenArchive(source.argument);
  if (!opened) {
    out.problems.push_back(opened.error());
    return;
  }
  auto archive = std::make_shared<const Archive>(std::move(*opened));
  auto files = std::make_shared<const ArchiveModelFiles>(archive);
  std::vector<bool> used(source.patterns.size(), false);
  // In path order, as a folder's: the archive's own order groups entries by extension.
  std::vector<const ArchiveEntry*> found;
  for (const ArchiveEntry& entry : archive->Entries())
    if (HasExtension(entry.path, ".mdl")) found.push_back(&entry);
  std::sort(found.begin(), found.end(),
            [](const ArchiveEntry* a, const ArchiveEntry* b) { return a->path < b->path; });
  for (const ArchiveEntry* e : found) {
    const ArchiveEntry& entry = *e;
    if (!Chosen(source.patterns, entry.path, used)) continue;
    BatchModel model;
    model.name = entry.path;
    model.source = source.argument;
    model.mdlPath = entry.path;
    model.files = files;
    // An entry name is a stranger's text: one that would leave the output folder is refused.
    model.refused = UnsafeEntryReason(entry.path);
    model.folder = ContainedRelativePath(WithoutExtension(entry.path));
    model.inputBytes = BytesOf(*files, entry.path);
    out.models.push_back(std::move(model));
  }
  NoteUnused(source, used, out);
}

void AddLooseModel(const std::string& path, BatchInputs& out) {
  BatchModel model;
  model.name = path;
  model.mdlPath = path;
  model.files = LooseModelFiles();
  model.folder = WithoutExtension(FileNamePart(path));
  model.inputBytes = BytesOf(*model.files, path);
  out.models.push_back(std::move(model));
}

// Two models whose folders are one on a file system that ignores letter case would mix their
// files: the later is refused.
void RefuseSharedFolders(std::vector<BatchModel>& models) {
  std::map<std::string, size_t> byFolder;
  for (size_t i = 0; i < models.size(); ++i) {
    BatchModel& model = models[i];
    if (!model.refused.empty()) continue;
    if (model.folder.empty()) {
      model.refused = "cannot name a folder after it";
      continue;
    }
    std::string folded = model.folder;
    std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    auto [it, added] = byFolder.emplace(folded, i);
    if (!added)
      model.refused = "its folder " + model.folder + " is that of " + models[it->second].name;
  }
}

}  // namespace

bool IsBatchSource(const std::string& argument) {
  std::error_code ec;
  if (fs::is_directory(argument, ec)) return true;
  return IsArchivePath(argument) && fs::is_regular_file(argument, ec);
}

std::vector<std::string> FindCompanions(const ModelFileSource& files, const std::string& mdlPath) {
  std::vector<std::string> found;
  auto add = [&](const std::string& path) {
    if (std::optional<std::string> hit = files.Find(path)) found.push_back(*hit);
  };
  add(VertexFileName(mdlPath));
  for (const std::string& strip : StripFileCandidates(mdlPath)) add(strip);
  add(WithoutExtension(mdlPath) + ".ani");
  add(WithoutExtension(mdlPath) + ".phy");
  return found;
}

BatchInputs ExpandBatchInputs(const std::vector<std::string>& arguments) {
  BatchInputs out;
  std::vector<Source> sources;
  std::vector<std::string> looseModels;
  std::vector<std::pair<bool, size_t>> order;  // (is a source, index): the order given
  for (const std::string& argument : arguments) {
    std::error_code ec;
    if (fs::is_directory(argument, ec)) {
      sources.push_back({argument, true, {}});
      order.emplace_back(true, sources.size() - 1);
    } else if (fs::is_regular_file(argument, ec) && IsArchivePath(argument)) {
      sources.push_back({argument, false, {}});
      order.emplace_back(true, sources.size() - 1);
    } else if (!fs::exists(argument, ec) && !sources.empty()) {
      sources.back().patterns.push_back(argument);
    } else if (HasExtension(argument, ".mdl")) {
      // A .mdl that is missing is still a model: its decompile says why it cannot be read.
      looseModels.push_back(argument);
      order.emplace_back(false, looseModels.size() - 1);
    } else if (fs::exists(argument, ec)) {
      out.problems.push_back("not a model, a folder or an archive: " + argument);
    } else {
      out.problems.push_back("no such file or folder: " + argument);
    }
  }
  for (const auto& [isSource, index] : order) {
    if (!isSource)
      AddLooseModel(looseModels[index], out);
    else if (sources[index].folder)
      AddFolder(sources[index], out);
    else
      AddArchive(sources[index], out);
  }
  RefuseSharedFolders(out.models);
  return out;
}

}  // namespace kw

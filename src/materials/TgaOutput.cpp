// Same-file test, output folder creation and the replacing TGA save.
#include "materials/TgaOutput.h"

#include <filesystem>
#include <system_error>

#include "common/Format.h"
#include "common/Paths.h"
#include "common/ReplacingFile.h"
#include "materials/FreeImageSupport.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

// Makes a text for comparing, not for opening files: backslashes become slashes and a run of them
// shrinks to one, so "a\\/b" and "a/b" come out alike. Letter case is left to the caller.
std::string ComparablePath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (c == '\\') c = '/';
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(c);
  }
  return out;
}

// The game folder of a folder inside its materialsrc tree: the part before the last
// "materialsrc" part. Empty for a folder outside any materialsrc tree.
fs::path GameFolderOf(const fs::path& folder) {
  fs::path game;
  fs::path walked;
  for (const fs::path& part : folder) {
    // The folder walked so far is noted before this part joins it, so the result excludes
    // "materialsrc" itself. A later match overwrites an earlier one:
    // "/a/materialsrc/hl2/materialsrc/x" gives "/a/materialsrc/hl2".
    if (EqualsIgnoringCase(part.string(), "materialsrc")) game = walked;
    walked /= part;
  }
  return game;
}

}  // namespace

bool SameImageFile(std::string_view a, std::string_view b) {
  // The text test comes first because it also works for a destination that does not exist yet,
  // where the file system has nothing to compare.
  if (EqualsIgnoringCase(ComparablePath(a), ComparablePath(b))) return true;
  std::error_code ec;
  return fs::equivalent(fs::path(a), fs::path(b), ec) && !ec;
}

Status EnsureOutputFolder(const std::string& folder, std::string& log) {
  std::error_code ec;
  fs::path path(folder);
  if (fs::is_directory(path, ec)) return Ok();
  fs::path game = GameFolderOf(path.lexically_normal());
  if (game.empty())
    return Fail(ErrorKind::NotFound, StrPrintf("The folder %s does not exist", folder.c_str()));
  if (!fs::is_directory(game, ec))
    return Fail(ErrorKind::NotFound,
                StrPrintf("The folder %s does not exist, nor the game folder %s to make it in",
                          folder.c_str(), game.string().c_str()));
  log += StrPrintf("Creating folder %s\r\n", folder.c_str());
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path))
    return Fail(ErrorKind::Io,
                StrPrintf("Unable to create folder %s: %s", folder.c_str(), ec.message().c_str()));
  return Ok();
}

bool SaveImageReplacing(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap,
                        const std::string& destination) {
  Result<ReplacingFile> file = ReplacingFile::Create(destination);
  if (!file) return false;
  const bool saved = image::SaveToFile(format, bitmap, file->File());
  // Commit is told of a failed save too, so its result covers both the save and the rename.
  return file->Commit(saved).ok();
}

Status SaveTgaReplacing(FIBITMAP* bitmap, const std::string& destination) {
  if (!SaveImageReplacing(FIF_TARGA, bitmap, destination))
    return Fail(ErrorKind::Io, StrPrintf("Unable to create TGA file %s", destination.c_str()));
  return Ok();
}

}  // namespace kw

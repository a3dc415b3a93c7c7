#include "modelview/GameTextures.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "archives/Archive.h"
#include "archives/OpenArchive.h"
#include "common/Paths.h"
#include "textures/PixelDecode.h"
#include "textures/VtfReader.h"

namespace kw {

namespace fs = std::filesystem;

struct GameTextures::GameArchive {
  std::string path;
  std::string stamp;  // the directory file's time: entries of a changed archive are new
  Archive archive;
};

// Where a file was found: loose (`loose` set) or an archive's entry; `identity` names the file
// and its time, the key of the picture cache.
struct GameTextures::Place {
  std::string identity;
  std::string loose;
  const Archive* archive = nullptr;
  const ArchiveEntry* entry = nullptr;
};

namespace {

// Decoded pictures by file identity. Bounded: when the pictures pass the limit the cache starts
// again, which costs a read and never a wrong picture.
constexpr size_t kCacheBytes = size_t{512} << 20;

struct PictureCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const TextureImage>> pictures;
  size_t bytes = 0;
};

PictureCache& Cache() {
  static PictureCache cache;
  return cache;
}

std::string Stamp(const fs::path& path) {
  std::error_code error;
  const fs::file_time_type time = fs::last_write_time(path, error);
  const uintmax_t size = fs::file_size(path, error);
  if (error) return {};
  return std::to_string(time.time_since_epoch().count()) + ":" + std::to_string(size);
}

// The file game/relative, each folder and the file's name matched in any letter case (models
// name their folders as the game's case-blind file system takes them).
std::optional<std::string> FindLooseIgnoringCase(const std::string& game,
                                                 const std::string& relative) {
  fs::path at(game);
  std::error_code error;
  for (const fs::path& part : fs::path(relative)) {
    fs::path exact = at / part;
    if (fs::exists(exact, error)) {
      at = std::move(exact);
      continue;
    }
    bool found = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(at, error))
      if (EqualsIgnoringCase(entry.path().filename().string(), part.string())) {
        at = entry.path();
        found = true;
        break;
      }
    if (!found) return std::nullopt;
  }
  if (!fs::is_regular_file(at, error)) return std::nullopt;
  return at.string();
}

std::optional<std::vector<uint8_t>> ReadLoose(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::vector<uint8_t>> ReadPlace(const std::string& loose, const Archive* archive,
                                              const ArchiveEntry* entry) {
  if (!loose.empty()) return ReadLoose(loose);
  Result<std::vector<uint8_t>> bytes = archive->Read(*entry);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

// "models\\props/" + "Crate01" under materials/, made safe to join to the game folder.
std::string MaterialPath(const std::string& folder, const std::string& name,
                         std::string_view extension) {
  std::string joined = ToForwardSlashes(folder);
  if (!joined.empty() && joined.back() != '/') joined += '/';
  joined += ToForwardSlashes(name);
  std::string relative = ContainedRelativePath(joined);
  if (relative.empty()) return {};
  const std::string tail = relative.size() >= extension.size()
                               ? relative.substr(relative.size() - extension.size())
                               : std::string();
  if (!EqualsIgnoringCase(tail, extension)) relative += extension;
  return "materials/" + relative;
}

std::vector<std::string> Tokens(std::string_view text) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '"') {
      const size_t end = text.find('"', i + 1);
      const size_t stop = end == std::string_view::npos ? text.size() : end;
      tokens.emplace_back(text.substr(i + 1, stop - i - 1));
      i = stop + 1;
    } else if (c == '{' || c == '}') {
      tokens.emplace_back(1, c);
      ++i;
    } else {
      const size_t start = i;
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) &&
             text[i] != '"' && text[i] != '{' && text[i] != '}')
        ++i;
      tokens.emplace_back(text.substr(start, i - start));
    }
  }
  return tokens;
}

std::optional<TextureImage> Decode(std::vector<uint8_t> bytes) {
  Result<vtf::VtfTexture> texture = vtf::ReadVtf(std::move(bytes));
  if (!texture) return std::nullopt;
  Result<vtf::RgbaImage> top = vtf::DecodeImage(*texture, vtf::ImageIndex{});
  if (!top || top->width == 0 || top->height == 0) return std::nullopt;
  TextureImage image;
  image.width = static_cast<int>(top->width);
  image.height = static_cast<int>(top->height);
  image.rgba = std::move(top->pixels);
  return image;
}

}  // namespace

std::string VmtBaseTexture(std::string_view vmtText) {
  const std::vector<std::string> tokens = Tokens(vmtText);
  for (size_t i = 0; i + 1 < tokens.size(); ++i)
    if (EqualsIgnoringCase(tokens[i], "$basetexture") && tokens[i + 1] != "{" &&
        tokens[i + 1] != "}")
      return tokens[i + 1];
  return {};
}

GameTextures::GameTextures(std::string gameFolder) : game_(std::move(gameFolder)) {}

GameTextures::~GameTextures() = default;

void GameTextures::OpenArchivesOnce() {
  std::lock_guard lock(mutex_);
  if (archivesOpened_) return;
  archivesOpened_ = true;
  std::error_code error;
  std::vector<fs::path> found;
  for (const fs::directory_entry& file : fs::directory_iterator(game_, error)) {
    const std::string name = file.path().filename().string();
    if (name.size() > 8 && EqualsIgnoringCase(name.substr(name.size() - 8), "_dir.vpk"))
      found.push_back(file.path());
  }
  std::sort(found.begin(), found.end());
  for (const fs::path& path : found) {
    Result<Archive> archive = OpenArchive(path.string());
    if (archive) archives_.push_back({path.string(), Stamp(path), std::move(*archive)});
  }
}

std::optional<GameTextures::Place> GameTextures::Find(const std::string& relative) {
  if (relative.empty() || game_.empty()) return std::nullopt;
  if (std::optional<std::string> loose = FindLooseIgnoringCase(game_, relative)) {
    const std::string stamp = Stamp(*loose);
    if (!stamp.empty()) return Place{*loose + "@" + stamp, *loose, nullptr, nullptr};
  }
  OpenArchivesOnce();
  for (const GameArchive& game : archives_)
    if (const ArchiveEntry* entry = game.archive.Find(relative))
      return Place{game.path + "@" + game.stamp + "|" + entry->path, {}, &game.archive, entry};
  return std::nullopt;
}

std::optional<TextureImage> GameTextures::BaseTexture(
    const std::string& material, const std::vector<std::string>& materialFolders) {
  std::vector<std::string> folders = materialFolders;
  if (folders.empty()) folders.emplace_back();
  for (const std::string& folder : folders) {
    std::optional<Place> vmt = Find(MaterialPath(folder, material, ".vmt"));
    if (!vmt) continue;
    std::optional<std::vector<uint8_t>> text = ReadPlace(vmt->loose, vmt->archive, vmt->entry);
    if (!text) continue;
    const std::string base =
        VmtBaseTexture(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    if (base.empty()) return std::nullopt;  // the material is found and has no texture
    std::optional<Place> vtf = Find(MaterialPath("", base, ".vtf"));
    if (!vtf) return std::nullopt;
    PictureCache& cache = Cache();
    {
      std::lock_guard lock(cache.mutex);
      auto kept = cache.pictures.find(vtf->identity);
      if (kept != cache.pictures.end()) return *kept->second;
    }
    std::optional<std::vector<uint8_t>> bytes = ReadPlace(vtf->loose, vtf->archive, vtf->entry);
    if (!bytes) return std::nullopt;
    std::optional<TextureImage> image = Decode(std::move(*bytes));
    if (!image) return std::nullopt;
    std::lock_guard lock(cache.mutex);
    if (cache.bytes + image->rgba.size() > kCacheBytes) {
      cache.pictures.clear();
      cache.bytes = 0;
    }
    cache.bytes += image->rgba.size();
    cache.pictures[vtf->identity] = std::make_shared<const TextureImage>(*image);
    return image;
  }
  return std::nullopt;
}

}  // namespace kw

// Finding the companion files of a .mdl, reading whole file images, and building the
// LoadedModel that a decompile job works on.
#include "decompiler/loader/ModelFiles.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "common/Paths.h"
#include "decompiler/loader/LoadedModelCaches.h"
#include "decompiler/loader/StripLayout.h"

namespace kw {

namespace {

// Turns a .mdl path into a LoadedModel, or into the error text to show. LoadModel reads the model
// image, takes the body part count from it to decide whether a strip file is needed, and hands the
// images to MakeLoadedModel. That checks sizes, copies out the headers and settles the strip group
// stride. Vertex and animation block images are merely passed along here; when none is given,
// LoadedModel reads those files on first use through LoadFileImage and the path helpers below.
constexpr std::string_view kNoVertices = "Unable to load vertices file: ";

// The last four characters go whatever they are, so "a/b.mdl" gives "a/b"; a path shorter than
// four gives "".
std::string StripFileBase(std::string_view mdlPath) {
  return std::string(mdlPath.size() >= 4 ? mdlPath.substr(0, mdlPath.size() - 4) : "");
}

}  // namespace

Result<std::vector<uint8_t>> LoadFileImage(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec))
    return Fail(ErrorKind::NotFound, "Unable to open " + path);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return Fail(ErrorKind::Unreadable, "Unable to open " + path);
  // The image is read straight into a buffer of the file's size: growing it chunk by chunk
  // copied it several times over into fresh pages, a fifth of a mid-sized model's decompile.
  std::setvbuf(file, nullptr, _IONBF, 0);
  std::vector<uint8_t> image;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size > 0) image.resize(static_cast<size_t>(size));
    std::rewind(file);
  }
  size_t have = 0;
  while (have < image.size()) {
    const size_t got = std::fread(image.data() + have, 1, image.size() - have, file);
    if (got == 0) break;
    have += got;
  }
  image.resize(have);
  // A file that grew since its size was taken is read to its end all the same.
  uint8_t chunk[1 << 16];
  size_t got;
  while (!std::ferror(file) && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    image.insert(image.end(), chunk, chunk + got);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return Fail(ErrorKind::Unreadable, "Unable to read " + path);
  return image;
}

std::string ModelDirectoryOf(std::string_view mdlPath) {
  size_t slash = mdlPath.find_last_of("/\\");
  return slash == std::string_view::npos ? std::string()
                                         : std::string(mdlPath.substr(0, slash + 1));
}

std::vector<std::string> StripFileCandidates(std::string_view mdlPath) {
  std::string base = StripFileBase(mdlPath);
  // .dx80.vtx and .vtx first; most models compiled since 2007 ship only .dx90.vtx and .sw.vtx.
  return {base + ".dx80.vtx", base + ".vtx", base + ".dx90.vtx", base + ".sw.vtx"};
}

Result<std::string> FindStripFile(std::string_view mdlPath, const ModelFileSource* files) {
  if (!files) files = LooseModelFiles().get();
  std::vector<std::string> candidates = StripFileCandidates(mdlPath);
  for (const std::string& candidate : candidates)
    if (std::optional<std::string> found = files->Find(candidate)) return *found;
  return Fail(ErrorKind::Companion, std::string(kNoVertices) + candidates.back());
}

std::string VertexFileName(std::string_view mdlPath) {
  // Cuts at the last dot, not at a fixed length as StripFileBase does: "m/a.b.mdl" gives
  // "m/a.b.vvd", and a path without a dot gives just "vvd".
  size_t dot = mdlPath.rfind('.');
  std::string_view kept =
      dot == std::string_view::npos ? std::string_view() : mdlPath.substr(0, dot + 1);
  return std::string(kept) + "vvd";
}

std::optional<std::string> AnimBlockFilePath(std::string_view modelDirectory,
                                             std::string_view nameInModel) {
  if (nameInModel.empty()) return std::nullopt;
  if (nameInModel.size() >= 3 &&
      EqualsIgnoringCase(nameInModel.substr(nameInModel.size() - 3), "mdl"))
    return std::nullopt;
  std::string_view base = FileNamePart(nameInModel);
  if (base.empty()) return std::nullopt;
  // A model path without a folder has its block file in the current folder, not the root.
  return JoinPath(modelDirectory, base);
}

Result<LoadedModel> MakeLoadedModel(ModelImages images) {
  Result<StudioHeader> header =
      ByteReader(images.model, "model file").Read<StudioHeader>(0, "header");
  if (!header)
    return Fail(ErrorKind::Damaged, "Unable to load model\n" + images.mdlPath +
                                        ": the file holds " + std::to_string(images.model.size()) +
                                        " bytes, too few for a model header");
  LoadedModel m;
  m.mdlPath_ = images.mdlPath;
  m.modelDirectory_ = ModelDirectoryOf(images.mdlPath);
  m.modelImage_ = std::move(images.model);
  m.modelFile_ = ByteReader(m.modelImage_, "model file");
  m.header_ = *header;
  m.caches_->givenVertexImage = std::move(images.vertex);
  m.caches_->givenAnimBlockImage = std::move(images.animBlock);
  if (images.files) m.files_ = std::move(images.files);

  if (m.header_.bodyPartCount != 0 && !images.withoutMeshes) {
    m.stripPath_ = images.stripPath;
    if (!images.strip)
      return Fail(ErrorKind::Companion, std::string(kNoVertices) + images.stripPath);
    Result<StripFileHeader> stripHeader =
        ByteReader(*images.strip, "strip file").Read<StripFileHeader>(0, "header");
    if (!stripHeader)
      return Fail(ErrorKind::Companion,
                  std::string(kNoVertices) + images.stripPath + "\nstrip file: the file holds " +
                      std::to_string(images.strip->size()) + " bytes, too few for its header");
    m.hasStripFile_ = true;
    m.stripImage_ = std::move(*images.strip);
    m.stripFile_ = ByteReader(m.stripImage_, "strip file");
    m.stripHeader_ = *stripHeader;
    // A strip file of a later format is reported by the mesh export; its layout is not checked.
    if (m.stripHeader_.version <= kMaxStripFileVersion) {
      m.stripLayout_ = ChooseStripGroupLayout(m.stripFile_, m.stripHeader_, m.header_.bodyPartCount,
                                              m.header_.version);
      if (!m.stripLayout_.consistent)
        return Fail(ErrorKind::Companion,
                    std::string(kNoVertices) + images.stripPath + "\n" + m.stripLayout_.problem);
    } else {
      m.stripLayout_.stride = m.header_.version == kVersionWithLongStripGroups
                                  ? kLongStripGroupStride
                                  : kShortStripGroupStride;
    }
  }
  return m;
}

namespace {

// The model with the strip file at `stripPath`, or why that strip file cannot be used.
Result<LoadedModel> LoadWithStripFile(ModelImages images, const std::string& stripPath) {
  images.stripPath = stripPath;
  Result<std::vector<uint8_t>> strip = images.files->Read(stripPath);
  if (!strip) return Fail(ErrorKind::Companion, std::string(kNoVertices) + stripPath);
  images.strip = std::move(*strip);
  return MakeLoadedModel(std::move(images));
}

}  // namespace

Result<LoadedModel> LoadModel(const std::string& mdlPath,
                              std::shared_ptr<const ModelFileSource> files, bool withoutMeshes) {
  if (!files) files = LooseModelFiles();
  Result<std::vector<uint8_t>> model = files->Read(mdlPath);
  if (!model) return Fail(model.kind(), "Unable to load model");
  ModelImages images;
  images.mdlPath = mdlPath;
  images.model = std::move(*model);
  // A file too short for a header is refused by MakeLoadedModel; it needs no strip file here.
  Result<StudioHeader> header =
      ByteReader(images.model, "model file").Read<StudioHeader>(0, "header");
  const int32_t bodyPartCount = header ? header->bodyPartCount : 0;
  images.files = files;
  if (bodyPartCount == 0) return MakeLoadedModel(std::move(images));
  std::optional<Error> firstDamaged;
  std::vector<std::string> passedOver;
  // A strip file of a later format is passed over for a known one; when none is known, the
  // mesh export says so.
  std::optional<LoadedModel> laterFormat;
  for (const std::string& candidate : StripFileCandidates(mdlPath)) {
    const std::optional<std::string> found = files->Find(candidate);
    if (!found) continue;
    Result<LoadedModel> loaded = LoadWithStripFile(images, *found);
    if (loaded && loaded->StripHeader().version > kMaxStripFileVersion) {
      passedOver.push_back(std::string(kNoVertices) + *found + "\nstrip file: version " +
                           std::to_string(loaded->StripHeader().version) +
                           " is not a known format");
      if (!laterFormat) laterFormat.emplace(std::move(*loaded));
      continue;
    }
    if (loaded) {
      loaded->stripPassedOver_ = std::move(passedOver);
      return loaded;
    }
    if (loaded.kind() != ErrorKind::Companion) return loaded;
    passedOver.push_back(loaded.error());
    if (!firstDamaged) firstDamaged = loaded.failure();
  }
  if (laterFormat && !firstDamaged) return std::move(*laterFormat);
  if (!withoutMeshes)
    return firstDamaged ? *firstDamaged : FindStripFile(mdlPath, files.get()).failure();
  images.withoutMeshes = true;
  return MakeLoadedModel(std::move(images));
}

}  // namespace kw

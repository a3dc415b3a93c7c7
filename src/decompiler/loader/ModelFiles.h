// Finding and reading the files of a compiled model: the strip file beside the .mdl, the vertex
// file with its fixups, the animation block file and its conversion, and LoadModel for the job.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/loader/ModelFileSource.h"

namespace kw {

// The whole file, or an error naming the path.
Result<std::vector<uint8_t>> LoadFileImage(const std::string& path);

// The .mdl path up to and including its last "/" or "\" ("" when it has none).
std::string ModelDirectoryOf(std::string_view mdlPath);

// The strip file names tried, in order: .dx80.vtx, .vtx, .dx90.vtx, .sw.vtx (base = the .mdl path
// without its last four characters).
std::vector<std::string> StripFileCandidates(std::string_view mdlPath);
// The first candidate that exists (letter case forgiven); otherwise the error
// "Unable to load vertices file: <last path tried>". Looked for among `files` (the disk's when
// null).
Result<std::string> FindStripFile(std::string_view mdlPath, const ModelFileSource* files = nullptr);

// The .mdl path with everything after its last "." replaced by "vvd".
std::string VertexFileName(std::string_view mdlPath);

// The block file for the name stored in the model, or nothing when that name ends in "mdl" (any
// letter case) or is empty: only its base name is used, inside the model directory.
std::optional<std::string> AnimBlockFilePath(std::string_view modelDirectory,
                                             std::string_view nameInModel);

// The vertex file image with its fixups applied: the full-detail vertices of every fixup entry
// are gathered in table order and fixupCount is set to 0. Refuses tables the file cannot back.
Result<VertexFileImage> ApplyVertexFixups(std::vector<uint8_t> image, std::string path);

// Converts an animation block file of version 45, 46 or 47 in place to version 48.
Status ConvertAnimBlockFile(std::vector<uint8_t>& image);

// Loads the model file and, when it has body parts, its strip file; the vertex file and the
// block file follow on first use. The error is the text the job shows (title "Error"). Every
// file is read from `files` (the disk's when null). The strip files are tried in the order of
// StripFileCandidates: a damaged one is passed over (and named in StripFilesPassedOver) for the
// next that loads; when none loads, the error says what is wrong with the first damaged one, or
// which file is missing. With `withoutMeshes`, a model whose strip file is missing or damaged is
// loaded without one.
Result<LoadedModel> LoadModel(const std::string& mdlPath,
                              std::shared_ptr<const ModelFileSource> files = nullptr,
                              bool withoutMeshes = false);

}  // namespace kw

// The caches a LoadedModel keeps beside its images: the vertex file (after fixups) and the
// animation block file (after conversion), each loaded once on first use. Private to the loader.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "decompiler/loader/LoadedModel.h"

namespace kw {

struct LoadedModel::Caches {
  // Images handed in by MakeLoadedModel, used instead of reading the files.
  std::optional<std::vector<uint8_t>> givenVertexImage;
  std::optional<std::vector<uint8_t>> givenAnimBlockImage;

  bool vertexTried = false;
  std::optional<VertexFileImage> vertexFile;
  Error vertexError;  // why vertexFile is empty

  bool animBlockTried = false;
  std::optional<AnimBlockFileImage> animBlockFile;
  std::optional<Error> animBlockError;  // set when the block file is there but unusable

  // Names changed to what the text files can hold, by their stored text; the changes not yet
  // taken by the job's log. The writers' helper threads read names too.
  std::mutex namesMutex;
  std::map<std::string, std::string, std::less<>> writableNames;
  std::vector<NameChange> nameChanges;
};

}  // namespace kw

// The models the hostile-input sweeps start from: models built by the test model writer that
// between them use every record the decompiler reads, and the real models of KW_SHARED_MODELS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kw::test {

// One companion file of a model, as it lies in the model's folder.
struct CorpusFile {
  std::string kind;      // "mdl", "vvd", "vtx", "ani" or "phy"
  std::string fileName;  // e.g. "rich.dx90.vtx"
  std::vector<uint8_t> bytes;
};

struct CorpusModel {
  std::string name;  // names the case in messages
  std::vector<CorpusFile> files;
  const CorpusFile& Mdl() const { return files.front(); }  // always the first
  uint64_t TotalBytes() const;
};

// Models made by the test model writer (every one decompiles without a message).
std::vector<CorpusModel> WrittenCorpus();

// The names of the written models, and one of them.
std::vector<std::string> WrittenModelNames();
CorpusModel WrittenModel(const std::string& name);

// The .mdl files of the real models (every folder of KW_SHARED_MODELS); empty when the folder is
// not there. A real model is its .mdl with the files beside it that the loader reads.
std::vector<std::string> RealModelPaths();
CorpusModel RealModel(const std::string& mdlPath);

}  // namespace kw::test

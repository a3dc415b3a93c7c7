// Fuzz target for the model loader: the input is [u32 model length][u32 strip length] followed
// by the model, strip and vertex file images; every lookup is then walked once. Built with clang
// only (libFuzzer); under the address sanitizer a read outside an image stops the run.
#include <cstdint>
#include <cstring>
#include <vector>

#include "../LoaderTestModels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  uint32_t modelLength, stripLength;
  std::memcpy(&modelLength, data, 4);
  std::memcpy(&stripLength, data + 4, 4);
  const uint8_t* rest = data + 8;
  size_t left = size - 8;
  modelLength = static_cast<uint32_t>(std::min<size_t>(modelLength, left));
  stripLength = static_cast<uint32_t>(std::min<size_t>(stripLength, left - modelLength));
  kw::ModelImages images;
  images.mdlPath = "fuzz.mdl";
  images.model.assign(rest, rest + modelLength);
  images.strip = std::vector<uint8_t>(rest + modelLength, rest + modelLength + stripLength);
  images.vertex = std::vector<uint8_t>(rest + modelLength + stripLength, rest + left);
  images.animBlock = images.model;  // a block file is laid out like a model file
  kw::Result<kw::LoadedModel> model = kw::MakeLoadedModel(std::move(images));
  if (model) (void)kw::test::VisitEverything(*model);
  return 0;
}

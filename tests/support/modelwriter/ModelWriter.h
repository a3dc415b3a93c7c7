// The test model writer: turns a ModelDescription into the byte images of a compiled model and
// writes them beside each other in a folder, plus the small encoders tests need for their inputs.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/modelwriter/ModelDescription.h"

namespace kw::test {

struct ModelFileSet {
  std::vector<uint8_t> mdl;
  std::vector<uint8_t> vvd;  // empty when the model has no body parts
  std::vector<uint8_t> vtx;  // empty when the model has no body parts
  std::vector<uint8_t> ani;  // empty when no animation uses a block
};

ModelFileSet BuildModelFiles(const ModelDescription& description);

// Writes <folder>/<base>.mdl, .vvd, <base><stripExtension> and the block file (named by the
// description's animBlockName, inside the folder); returns the .mdl path. Empty images are not
// written.
std::string WriteModelFiles(const ModelFileSet& files, const std::string& folder,
                            const std::string& base, const ModelDescription& description,
                            const std::string& stripExtension = ".dx90.vtx");

// Builds and writes in one step.
std::string WriteModel(const ModelDescription& description, const std::string& folder,
                       const std::string& base = "model",
                       const std::string& stripExtension = ".dx90.vtx");

// Overwrites a little-endian value in an image (for damaged-file cases).
template <class T>
void Patch(std::vector<uint8_t>& image, size_t offset, T value) {
  if (offset + sizeof(T) > image.size()) image.resize(offset + sizeof(T));
  std::memcpy(image.data() + offset, &value, sizeof(T));
}
template <class T>
T Peek(const std::vector<uint8_t>& image, size_t offset) {
  T value{};
  if (offset + sizeof(T) <= image.size()) std::memcpy(&value, image.data() + offset, sizeof(T));
  return value;
}

// A vertex with up to three bone links (bone, weight).
StudioVertex MakeVertex(Vec3f position, Vec3f normal = {0, 0, 1}, float u = 0, float v = 0,
                        std::vector<std::pair<int, float>> links = {{0, 1.0f}});

// Encoders, the inverse of the decoders (exact for values a half or the packing can hold).
uint16_t EncodeHalf(float value);
std::array<uint16_t, 3> PackQuat48(float x, float y, float z, bool negativeW);
uint64_t PackQuat64(float x, float y, float z, bool negativeW);

}  // namespace kw::test

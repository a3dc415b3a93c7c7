// Models for the batch tests: small models built by the test model writer, laid out as loose
// files of a folder tree and as the entries of a VPK, and read back for comparison.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "archives/writer/TestArchiveWriter.h"
#include "support/TempDir.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw::test {

// A mesh on one bone with a two-frame animation: the model, vertex and strip files all count.
inline ModelDescription BatchModelDescription(const std::string& meshName) {
  ModelDescription d;
  d.bones = {MdlBone{.name = "root"}};
  d.textures = {{"skin"}};
  MdlMesh mesh;
  mesh.vertices = {MakeVertex({0, 0, 0}), MakeVertex({1, 0, 0}), MakeVertex({0, 1, 0})};
  mesh.triangles = {{0, 1, 2}};
  d.bodyParts = {MdlBodyPart{.models = {MdlModel{.name = meshName, .meshes = {mesh}}}}};
  d.animations = {MdlAnimation{.name = "idle", .frameCount = 2}};
  d.sequences = {MdlSequence{.label = "idle"}};
  return d;
}

inline std::string AsText(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The entries of one model at `base` ("models/props/a"): .mdl, .vvd and .dx90.vtx.
inline std::vector<TestEntry> ModelEntries(const std::string& base, const ModelFileSet& files,
                                           const std::string& vertexExtension = ".vvd",
                                           const std::string& stripExtension = ".dx90.vtx") {
  return {{base + ".mdl", AsText(files.mdl)},
          {base + vertexExtension, AsText(files.vvd)},
          {base + stripExtension, AsText(files.vtx)}};
}

// Writes the entries as loose files under `root`.
inline void WriteEntries(const TempDir& dir, const std::string& root,
                         const std::vector<TestEntry>& entries) {
  for (const TestEntry& e : entries) dir.Write(root + "/" + e.path, e.data);
}

// Writes a single-file VPK of the entries; returns its path.
inline std::string WriteVpk(const TempDir& dir, const std::string& name,
                            const std::vector<TestEntry>& entries) {
  return dir.Write(name, MakeTestVpk(entries).directory);
}

// Every file under a folder by its relative path, with its bytes.
inline std::map<std::string, std::string> FilesUnder(const std::string& folder) {
  std::map<std::string, std::string> files;
  if (!std::filesystem::is_directory(folder)) return files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.is_regular_file())
      files[std::filesystem::relative(e.path(), folder).generic_string()] =
          ReadFile(e.path().string());
  return files;
}

}  // namespace kw::test

// Small model descriptions shared by the loader tests.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "decompiler/loader/LoadedModel.h"
#include "decompiler/loader/ModelFiles.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw::test {

// One triangle mesh of n vertices whose x positions are first, first + 1, ...
inline MdlMesh MeshOfVertices(int n, float first) {
  MdlMesh mesh;
  for (int i = 0; i < n; ++i)
    mesh.vertices.push_back(MakeVertex({first + static_cast<float>(i), 0, 0}));
  for (int i = 0; i + 2 < n; i += 3)
    mesh.triangles.push_back({uint16_t(i), uint16_t(i + 1), uint16_t(i + 2)});
  return mesh;
}

// A model with one body part of one model holding the given meshes.
inline ModelDescription ModelWithMeshes(std::vector<MdlMesh> meshes, int version = 48) {
  // The result is a starting point: callers such as RichModel replace the bones or add tables
  // before the files are built.
  ModelDescription d;
  d.version = version;
  d.bones = {MdlBone{.name = "root"}};
  d.textures = {{"skin"}};
  MdlModel model;
  model.name = "body";
  model.meshes = std::move(meshes);
  d.bodyParts = {MdlBodyPart{.name = "body", .models = {model}}};
  return d;
}

inline Result<LoadedModel> LoadImages(const ModelFileSet& files,
                                      const std::string& mdlPath = "m.mdl") {
  ModelImages images;
  images.mdlPath = mdlPath;
  images.model = files.mdl;
  // An empty vector leaves the image unset, as if the file were missing, so a test drops a file by
  // clearing its bytes. The model image is handed over even when empty.
  if (!files.vtx.empty()) images.strip = files.vtx;
  // This name turns up in the load errors, and the strip file test compares against it.
  images.stripPath = "m.dx90.vtx";
  if (!files.vvd.empty()) images.vertex = files.vvd;
  if (!files.ani.empty()) images.animBlock = files.ani;
  return MakeLoadedModel(std::move(images));
}

inline Result<LoadedModel> LoadDescription(const ModelDescription& d) {
  return LoadImages(BuildModelFiles(d));
}

// The first mesh of the first model of the first body part.
inline Rec<MeshRecord> FirstMesh(const LoadedModel& m, int meshIndex = 0) {
  // The results are dereferenced unchecked, so the body part, model and mesh tables have to be
  // readable. A meshIndex outside the table gives a zeroed record with position -1.
  Rec<BodyPartRecord> part = (*m.BodyParts())[0];
  Rec<ModelRecord> model = (*m.Models(part))[0];
  return (*m.Meshes(model))[meshIndex];
}

// Calls every lookup once; returns how many failed.
inline int VisitEverything(const LoadedModel& m) {
  int failures = 0;
  // Adds one for each false, so a caller can tell an intact model (0) from a damaged one.
  auto count = [&](bool ok) { failures += !ok; };
  auto bones = m.Bones();
  count(bones.ok());
  // Names are looked up but not counted; the calls are there to exercise the reads.
  if (bones)
    for (int64_t i = 0; i < bones->size(); ++i) (void)m.BoneName(i);
  count(m.Textures().ok());
  count(m.CdTextures().ok());
  // A model without skin families has no texture to give, so that refusal is no failure. The node
  // name below is treated the same way.
  count(m.SkinTexture(0, 0).ok() || m.Header().skinFamilyCount == 0);
  count(m.KeyValueText().ok());
  count(m.NodeName(0).ok() || m.Header().nodeCount == 0);
  (void)m.SurfaceProp();
  for (auto table :
       {m.HitboxSets().ok(), m.Attachments().ok(), m.FlexDescs().ok(), m.FlexControllers().ok(),
        m.Mouths().ok(), m.PoseParameters().ok(), m.IncludeModels().ok(), m.AnimBlocks().ok()})
    count(table);
  if (auto sets = m.HitboxSets())
    for (auto set : *sets) count(m.Hitboxes(set).ok());
  if (auto rules = m.FlexRules())
    for (auto rule : *rules) count(m.FlexOps(rule).ok());
  if (auto chains = m.IkChains())
    for (auto chain : *chains) count(m.IkLinks(chain).ok());
  if (auto anims = m.Animations()) {
    for (auto anim : *anims) {
      (void)m.AnimationName(anim);
      // At most four frames are tried, because a damaged record may claim billions. A negative
      // count runs no lookup at all.
      for (int f = 0; f < std::min(anim->frameCount, 4); ++f)
        count(m.GetAnimationData(anim, f).ok());
    }
  } else {
    // Animations was not counted before the loop, so its failure is added here; the sequences do
    // the same.
    ++failures;
  }
  if (auto seqs = m.Sequences()) {
    for (auto seq : *seqs) {
      count(m.Events(seq).ok());
      count(m.SequenceAnimation(seq, 0, 0).ok());
    }
  } else {
    ++failures;
  }
  auto parts = m.BodyParts();
  count(parts.ok());
  // Everything below hangs on the body parts, so a broken table counts as one failure and hides
  // those beneath it. The two continue statements do likewise for models and meshes.
  if (!parts) return failures;
  for (auto part : *parts) {
    auto models = m.Models(part);
    count(models.ok());
    if (!models) continue;
    for (auto model : *models) {
      count(m.Eyeballs(model).ok());
      auto meshes = m.Meshes(model);
      count(meshes.ok());
      if (!meshes) continue;
      for (auto mesh : *meshes) {
        if (auto flexes = m.Flexes(mesh)) {
          for (auto flex : *flexes) count(m.VertAnims(flex).ok());
        } else {
          ++failures;
        }
        auto vertices = m.GetMeshVertexData(mesh);
        count(vertices.ok());
        // Each vertex counts by itself, so a mesh of 6 vertices can add up to 6 failures. The
        // vertices are asked for only when the span was found.
        if (vertices)
          for (int64_t n = 0; n < mesh->vertexCount; ++n) count(m.GetMeshVertex(*vertices, n).ok());
      }
    }
  }
  return failures;
}

}  // namespace kw::test

#include "decompiler/flex/EyesAndMouths.h"

#include <cmath>
#include <string>

#include "decompiler/SmdNumbers.h"
#include "decompiler/flex/FlexIndex.h"
#include "decompiler/qc/QcToken.h"

namespace kw {
namespace {

constexpr float kRadiansToDegrees = 57.2957763671875f;

// The material of the eyeball's own mesh (the one whose material type marks it as eyeball i):
// the compiler finds the eye by it. Without such a mesh, the names the eyes are known by.
std::string EyeballMaterial(const LoadedModel& model, const Rec<ModelRecord>& modelRecord,
                            int64_t i) {
  // A mesh table that cannot be read is no error here: it leads to the same fixed names as a table
  // without a match. The first matching mesh wins.
  if (Result<RecordArray<MeshRecord>> meshes = model.Meshes(modelRecord))
    for (const Rec<MeshRecord>& mesh : *meshes)
      if (mesh->materialType == kMeshMaterialEyeball && mesh->materialParam == i)
        return std::string(model.TextureName(mesh->material));
  return i == 0 ? "eyeball_r" : "eyeball_l";
}

void WriteEyeball(const LoadedModel& model, const Rec<ModelRecord>& modelRecord, int64_t i,
                  const Rec<EyeballRecord>& eye, TextWriter& qc) {
  Rec<BoneRecord> bone;
  // A bone outside the table leaves an all-zero matrix, and so the position 0 0 0.
  if (Result<Rec<BoneRecord>> b = model.Bone(eye->bone)) bone = *b;
  Vec3f p = EyeballPositionInBone(eye->origin, bone->poseToBone);
  float angle = std::atan(eye->zOffset) * kRadiansToDegrees;
  qc.Printf("     eyeball %s %s %2.3f %2.3f %2.3f %s %2.3f  %2.3f %s %2.3f\n",
            i == 0 ? "righteye" : "lefteye", qc::Word(model.BoneName(eye->bone)).c_str(),
            Finite(p.x), Finite(p.y), Finite(p.z),
            qc::Word(EyeballMaterial(model, modelRecord, i)).c_str(), Finite(2.0f * eye->radius),
            Finite(angle), qc::Word(model.TextureName(eye->irisTexture)).c_str(),
            Finite(1.0 / eye->irisScale));
}

// The lid's flex as the model names it; a descriptor outside the table keeps the usual name.
std::string LidName(const LoadedModel& model, int32_t desc, const FlexTables& tables,
                    const char* usual) {
  return tables.Holds(desc) ? qc::BareWord(model.FlexDescName(desc), usual) : std::string(usual);
}

// One lid's line: its flex, the frame of its three positions and their targets.
void WriteLid(const LoadedModel& model, int32_t desc, const float* targets, const char* usual,
              const char* format, const FlexTables& tables, TextWriter& qc) {
  const int frame = tables.FrameOf(desc);
  qc.Printf("      eyelid  %s \"%s\" ", LidName(model, desc, tables, usual).c_str(),
            tables.vtaName.c_str());
  qc.Printf(format, frame, Finite(targets[0]), 0, Finite(targets[1]), frame, Finite(targets[2]));
}

// The upper and then the lower lid; a lid that is the compiler's stand-in has no line, nor has
// any lid when the flex file they name could not be written.
void WriteEyelids(const LoadedModel& model, int64_t i, const Rec<EyeballRecord>& eye,
                  const FlexTables& tables, TextWriter& qc) {
  if (!tables.vtaWritten) return;
  const bool right = i == 0;
  if (!IsStandInLid(model, eye->upperLidFlexDesc))
    WriteLid(model, eye->upperLidFlexDesc, eye->upperTarget, right ? "upper_right" : "upper_left",
             right ? "lowerer %d %f neutral %d %f raiser %d %f split 0.1 eyeball righteye\n"
                   : "lowerer %d %f neutral %d %f raiser %d %f split -0.1 eyeball lefteye\n",
             tables, qc);
  if (!IsStandInLid(model, eye->lowerLidFlexDesc))
    WriteLid(model, eye->lowerLidFlexDesc, eye->lowerTarget, right ? "lower_right" : "lower_left",
             right ? "lowerer %d %f neutral %d %f raiser %d %f  split 0.1 eyeball righteye\n"
                   : "lowerer %d %f neutral %d %f raiser %d %f  split -0.1 eyeball lefteye\n",
             tables, qc);
}

}  // namespace

Vec3f EyeballPositionInBone(const Vec3f& origin, const Matrix3x4f& poseToBone) {
  const auto& m = poseToBone.m;
  // Undoes the matrix by subtracting its translation and multiplying by the transposed 3x3 part,
  // which is the inverse only for a pure rotation. With rows (0 -1 0 10), (1 0 0 0), (0 0 1 0),
  // origin (10, 2, 0) gives t = (0, 2, 0) and the result (2, 0, 0).
  float t[3] = {origin.x - m[0][3], origin.y - m[1][3], origin.z - m[2][3]};
  float out[3];
  for (int j = 0; j < 3; ++j) out[j] = t[0] * m[0][j] + t[1] * m[1][j] + t[2] * m[2][j];
  return {out[0], out[1], out[2]};
}

Status WriteEyesAndMouths(DecompileContext& context, const Rec<ModelRecord>& model, TextWriter& qc,
                          const FlexTables& tables) {
  const LoadedModel& loaded = context.model;
  Result<RecordArray<EyeballRecord>> eyeballs = loaded.Eyeballs(model);
  if (!eyeballs) return eyeballs.failure();
  for (int64_t i = 0; i < eyeballs->size(); ++i) WriteEyeball(loaded, model, i, (*eyeballs)[i], qc);
  for (int64_t i = 0; i < eyeballs->size(); ++i)
    WriteEyelids(loaded, i, (*eyeballs)[i], tables, qc);
  Result<RecordArray<MouthRecord>> mouths = loaded.Mouths();
  if (!mouths) return mouths.failure();
  for (int64_t i = 0; i < mouths->size(); ++i) {
    Rec<MouthRecord> mouth = (*mouths)[i];
    qc.Printf("     mouth %d \"%s\"  %s %2.3f %2.3f %2.3f\n", static_cast<int>(i),
              std::string(loaded.FlexDescName(mouth->flexDesc)).c_str(),
              qc::Word(loaded.BoneName(mouth->bone)).c_str(), Finite(mouth->forward.x),
              Finite(mouth->forward.y), Finite(mouth->forward.z));
  }
  return Ok();
}

}  // namespace kw

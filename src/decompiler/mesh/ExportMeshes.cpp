#include "decompiler/mesh/ExportMeshes.h"

#include <cstring>

#include "common/Format.h"
#include "common/Paths.h"
#include "decompiler/anim/AnimationWorkers.h"
#include "decompiler/flex/EyesAndMouths.h"
#include "decompiler/flex/FlexControllers.h"
#include "decompiler/flex/FlexFile.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/mesh/LodBlocks.h"
#include "decompiler/mesh/MeshNames.h"
#include "decompiler/mesh/SmdMeshWriter.h"

namespace kw {
namespace {

class MeshExport {
 public:
  MeshExport(DecompileContext& context, Prompts& prompts, TextWriter& qc)
      : ctx_(context), model_(context.model), prompts_(prompts), qc_(qc) {}

  // Every body part, then the detail and shadow levels of all of them.
  void Run() {
    ExportBodyParts();
    qc_.Write(lods_.Text());
  }

 private:
  void ExportBodyParts() {
    if (model_.StripHeader().version > kMaxStripFileVersion) {
      prompts_.Tell("Unknown vertex file format", "Vertex File Error", PromptIcon::Error);
      return;
    }
    Result<RecordArray<BodyPartRecord>> bodyParts = model_.BodyParts();
    if (!bodyParts) {
      Damaged(bodyParts.error());
      return;
    }
    Result<RecordArray<StripBodyPartRecord>> stripBodyParts = model_.StripBodyParts();
    if (!stripBodyParts) {
      Damaged(stripBodyParts.error());
      return;
    }
    for (int64_t b = 0; b < bodyParts->size(); ++b) {
      Result<Rec<StripBodyPartRecord>> stripBodyPart = stripBodyParts->At(b);
      if (!stripBodyPart) {
        Damaged("strip file: " + stripBodyPart.error());
        return;
      }
      if (!ExportBodyPart(b, (*bodyParts)[b], *stripBodyPart)) return;
    }
  }

  // False when the export has to end.
  bool ExportBodyPart(int64_t b, const Rec<BodyPartRecord>& bodyPart,
                      const Rec<StripBodyPartRecord>& stripBodyPart) {
    Result<RecordArray<ModelRecord>> models = model_.Models(bodyPart);
    if (!models) return Damaged(models.error());
    Result<RecordArray<StripModelRecord>> stripModels = model_.StripModels(stripBodyPart);
    if (!stripModels) return Damaged(stripModels.error());
    std::string bodyPartName(model_.BodyPartName(bodyPart));
    // A body part of several models is a body group: one "studio" line per model, "blank" for
    // a model without meshes (it has no file).
    const bool group = models->size() > 1;
    if (group) qc_.Write(BodyGroupText(b, bodyPartName, *models));
    for (int64_t m = 0; m < models->size(); ++m) {
      if (group && IsBlank((*models)[m])) continue;
      Result<Rec<StripModelRecord>> stripModel = stripModels->At(m);
      if (!stripModel) return Damaged("strip file: " + stripModel.error());
      Result<RecordArray<StripLodRecord>> lods = model_.StripLods(*stripModel);
      if (!lods) return Damaged(lods.error());
      for (int64_t l = 0; l < lods->size(); ++l)
        if (!ExportLevel(b, m, bodyPartName, (*models)[m], (*lods)[l], static_cast<int>(l), !group))
          return false;
    }
    return true;
  }

  static bool IsBlank(const Rec<ModelRecord>& model) { return model->meshCount == 0; }

  std::string ModelName(const Rec<ModelRecord>& model) const {
    return std::string(model_.WritableName(
        std::string_view(model->name, strnlen(model->name, sizeof model->name))));
  }

  // The file of model m of body part b at a level of detail, from the job's table: a LOD's name
  // is made from the model's own file as written.
  std::string MeshFile(int64_t b, int64_t m, const Rec<ModelRecord>& modelRecord, int level) {
    const std::string key = "mesh " + std::to_string(b) + " " + std::to_string(m) + " ";
    const std::string& full = ctx_.names.FileFor(
        key + "0", LodFileNamesFor(SmdNameForModel(ModelName(modelRecord)), 0).file,
        SmdNameForModel(""));
    if (level == 0) return full;
    return ctx_.names.FileFor(key + std::to_string(level), LodFileNamesFor(full, level).file,
                              LodFileNamesFor(SmdNameForModel(""), level).file);
  }

  std::string BodyGroupText(int64_t b, const std::string& name,
                            const RecordArray<ModelRecord>& models) {
    std::string text = "$bodygroup \"" + name + "\"\n{\n";
    for (int64_t m = 0; m < models.size(); ++m)
      text += IsBlank(models[m]) ? std::string("  blank\n")
                                 : "  studio \"" + MeshFile(b, m, models[m], 0) + "\"\n";
    return text + "}\n\n";
  }

  bool ExportLevel(int64_t b, int64_t m, const std::string& bodyPartName,
                   const Rec<ModelRecord>& modelRecord, const Rec<StripLodRecord>& lod, int level,
                   bool modelLine) {
    const std::string full = MeshFile(b, m, modelRecord, 0);
    const std::string file = level == 0 ? full : MeshFile(b, m, modelRecord, level);
    if (level == 0) {
      if (modelLine && !WriteModelLine(bodyPartName, modelRecord, full)) return false;
    } else {
      lods_.Add(level, lod->switchPoint, WithoutExtension(full), WithoutExtension(file));
    }
    return WriteSmd(modelRecord, lod, file);
  }

  // A model with flexes of its own: its vertex animations need the flex block of "$model".
  bool HasFlexes(const Rec<ModelRecord>& modelRecord) const {
    Result<RecordArray<MeshRecord>> meshes = model_.Meshes(modelRecord);
    if (!meshes) return false;
    for (const Rec<MeshRecord>& mesh : *meshes)
      if (mesh->flexCount > 0) return true;
    return false;
  }

  // "$model" and, for a model with eyes or flexes or a file with mouths, its flex block in braces.
  bool WriteModelLine(const std::string& bodyPartName, const Rec<ModelRecord>& modelRecord,
                      const std::string& file) {
    qc_.Printf("$model \"%s\" \"%s\"", bodyPartName.c_str(), file.c_str());
    if (modelRecord->eyeballCount != 0 || model_.Header().mouthCount != 0 ||
        HasFlexes(modelRecord)) {
      qc_.Write(" {\n");
      FlexTables tables;
      const int n = flexFilesWritten_++;
      tables.vtaName = ctx_.names.FileFor("vta " + std::to_string(n), ExpressionsVtaName(n),
                                          ExpressionsVtaName(n));
      Result<int> frames = WriteFlexFile(ctx_, modelRecord, qc_, tables);
      if (!frames) return Damaged(frames.error());
      if (Status s = WriteEyesAndMouths(ctx_, modelRecord, qc_, tables); !s)
        return Damaged(s.error());
      if (*frames != 0) {
        if (Status s = WriteFlexControllers(ctx_, qc_, tables); !s) return Damaged(s.error());
      }
      qc_.Write("}\n");
    } else {
      qc_.Write("\n");
    }
    qc_.Write("\n");
    return true;
  }

  bool WriteSmd(const Rec<ModelRecord>& modelRecord, const Rec<StripLodRecord>& lod,
                const std::string& file) {
    std::string path = JoinPath(ctx_.outputDirectory, file);
    Result<std::unique_ptr<TextWriter>> smd = ctx_.CreateOutputFile(file);
    if (!smd) {
      prompts_.Tell(StrPrintf("Error opening %s\n", path.c_str()), "File Error", PromptIcon::Error);
      return false;
    }
    ctx_.AppendLog(StrPrintf("Creating %s\r\n", path.c_str()));
    MeshWriteResult r =
        WriteMeshSmd(model_, modelRecord, lod, ctx_.options, **smd, JobWorkers(ctx_));
    Status closed = (*smd)->Close();
    if (r.end == MeshWriteEnd::NoVertexData) {
      // No box for this: the SMD ends where the vertices were needed; the log says why.
      ctx_.ReportProblem(r.reason);
      return false;
    }
    if (r.end == MeshWriteEnd::Damaged) return Damaged(r.reason);
    if (!closed) {
      prompts_.Tell(closed.error(), "File Error", PromptIcon::Error);
      return false;
    }
    return true;
  }

  // Reports a record the files cannot back; the export ends there.
  bool Damaged(const std::string& reason) {
    ctx_.ReportProblem(reason);
    prompts_.Tell(reason, "Model Error", PromptIcon::Error);
    return false;
  }

  DecompileContext& ctx_;
  const LoadedModel& model_;
  Prompts& prompts_;
  TextWriter& qc_;
  int flexFilesWritten_ = 0;
  LodBlocks lods_;
};

}  // namespace

void ExportMeshes(DecompileContext& context, Prompts& prompts, TextWriter& qc) {
  MeshExport(context, prompts, qc).Run();
}

}  // namespace kw

#include "decompiler/mesh/ExportMeshes.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/Format.h"
#include "common/Paths.h"
#include "decompiler/flex/EyesAndMouths.h"
#include "decompiler/flex/FlexControllers.h"
#include "decompiler/flex/FlexFile.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/mesh/LodBlocks.h"
#include "decompiler/mesh/MeshNames.h"
#include "decompiler/mesh/SmdMeshWriter.h"
#include "decompiler/work/JobThreads.h"
#include "decompiler/work/TasksAhead.h"
#include "decompiler/work/WorkerPool.h"

namespace kw {
namespace {

// One reference or LOD SMD, written to its temporary ahead of its turn; the export renames it
// into place (or reports why it is not there) when its turn comes.
struct MeshFile {
  Rec<ModelRecord> model;
  Rec<StripLodRecord> lod;
  std::string file;
  uint64_t corners = 0;  // the triangle corners of its strips: the size of its work
  // Made by the task:
  std::unique_ptr<TextWriter> writer;  // none when the file could not be created
  MeshWriteResult result;
};

// The file of model m of body part b at a level of detail, as the job's name table gives it.
using MeshFileNamer =
    std::function<std::string(int64_t b, int64_t m, const Rec<ModelRecord>&, int level)>;

// The mesh files of the export in the order it writes them, found by the same walk without its
// side effects. The walk stops at the first record it cannot read: the export stops there too.
// It also gives every mesh file its name, in the order the QC names them (a body group's
// models first, then each model's levels), whether or not the files are written ahead, so that
// a clash is settled the same way whatever the number of threads.
class MeshFileList {
 public:
  MeshFileList(const LoadedModel& model, MeshFileNamer name)
      : model_(model), name_(std::move(name)) {}

  std::vector<MeshFile> Collect() {
    std::vector<MeshFile> files;
    if (model_.StripHeader().version > kMaxStripFileVersion) return files;
    Result<RecordArray<BodyPartRecord>> bodyParts = model_.BodyParts();
    Result<RecordArray<StripBodyPartRecord>> stripBodyParts = model_.StripBodyParts();
    if (!bodyParts || !stripBodyParts) return files;
    for (int64_t b = 0; b < bodyParts->size(); ++b) {
      Result<Rec<StripBodyPartRecord>> stripBodyPart = stripBodyParts->At(b);
      if (!stripBodyPart || !CollectBodyPart(b, (*bodyParts)[b], *stripBodyPart, files)) break;
    }
    return files;
  }

 private:
  bool CollectBodyPart(int64_t b, const Rec<BodyPartRecord>& bodyPart,
                       const Rec<StripBodyPartRecord>& stripBodyPart, std::vector<MeshFile>& out) {
    Result<RecordArray<ModelRecord>> models = model_.Models(bodyPart);
    if (!models) return false;
    const bool group = models->size() > 1;
    if (group)
      for (int64_t m = 0; m < models->size(); ++m)
        if ((*models)[m]->meshCount != 0) name_(b, m, (*models)[m], 0);
    Result<RecordArray<StripModelRecord>> stripModels = model_.StripModels(stripBodyPart);
    if (!stripModels) return false;
    for (int64_t m = 0; m < models->size(); ++m) {
      const Rec<ModelRecord> model = (*models)[m];
      if (group && model->meshCount == 0) continue;
      Result<Rec<StripModelRecord>> stripModel = stripModels->At(m);
      if (!stripModel) return false;
      Result<RecordArray<StripLodRecord>> lods = model_.StripLods(*stripModel);
      if (!lods) return false;
      for (int64_t l = 0; l < lods->size(); ++l)
        out.push_back({model,
                       (*lods)[l],
                       name_(b, m, model, static_cast<int>(l)),
                       Corners((*lods)[l]),
                       nullptr,
                       {}});
    }
    return true;
  }

  // What the strips of the level hold; a table it cannot read counts nothing (the writer says
  // why when it comes to it).
  uint64_t Corners(const Rec<StripLodRecord>& lod) const {
    uint64_t corners = 0;
    Result<RecordArray<StripMeshRecord>> meshes = model_.StripMeshes(lod);
    if (!meshes) return 0;
    for (const Rec<StripMeshRecord>& mesh : *meshes) {
      Result<RecordArray<StripGroupRecord>> groups = model_.StripGroups(mesh);
      if (!groups) continue;
      for (const Rec<StripGroupRecord>& group : *groups) {
        Result<RecordArray<StripRecord>> strips = model_.Strips(group);
        if (!strips) continue;
        for (const Rec<StripRecord>& strip : *strips)
          if (!(strip->flags & kStripIsTriangleStrip) && strip->indexCount > 0)
            corners += static_cast<uint64_t>(strip->indexCount);
      }
    }
    return corners;
  }

  const LoadedModel& model_;
  MeshFileNamer name_;
};

class MeshExport {
 public:
  MeshExport(DecompileContext& context, Prompts& prompts, TextWriter& qc)
      : ctx_(context), model_(context.model), prompts_(prompts), qc_(qc) {}

  // Every body part, then the detail and shadow levels of all of them.
  void Run() {
    StartMeshFiles();
    ExportBodyParts();
    ahead_.reset();  // the files the export did not come to are not written
    qc_.Write(lods_.Text());
  }

 private:
  // With more than one mesh file and helpers to spare, the files are formatted and written to
  // their temporaries side by side, the largest first, a task per file; a file with a large
  // share of the corners also gets threads of its own that format its triangles a few hundred
  // corners per task, in proportion to that share. A single file is shared out that way on the
  // job's pool. The helpers read the model only: its vertex file, loaded on first use, is loaded
  // here first.
  void StartMeshFiles() {
    files_ = MeshFileList(model_, [this](int64_t b, int64_t m, const Rec<ModelRecord>& record,
                                         int level) {
               return MeshFileName(b, m, record, level);
             }).Collect();
    const unsigned helpers = ctx_.threads.Helpers();
    if (helpers == 0 || files_.size() < 2) {
      files_.clear();
      return;
    }
    (void)model_.VertexFile();
    uint64_t total = 0;
    for (const MeshFile& f : files_) total += f.corners;
    std::vector<std::function<void()>> tasks;
    std::vector<uint64_t> weights;
    for (MeshFile& f : files_) {
      const double share = total ? static_cast<double>(f.corners) / static_cast<double>(total) : 0;
      const unsigned threads = static_cast<unsigned>(std::lround(share * (helpers + 1)));
      tasks.push_back([this, &f, threads] { WriteAhead(f, threads > 1 ? threads - 1 : 0); });
      weights.push_back(f.corners);
    }
    ahead_ =
        std::make_unique<TasksAhead>(std::move(tasks), weights, helpers, 0, ctx_.threads.Share());
  }

  void WriteAhead(MeshFile& f, unsigned ownHelpers) const {
    Result<std::unique_ptr<TextWriter>> smd = ctx_.output.CreateOutputFile(f.file);
    if (!smd) return;
    f.writer = std::move(*smd);
    std::unique_ptr<WorkerPool> pool =
        ownHelpers ? std::make_unique<WorkerPool>(ownHelpers, ctx_.threads.Share()) : nullptr;
    f.result = WriteMeshSmd(model_, f.model, f.lod, ctx_.options, *f.writer, pool.get());
  }

  // The file written ahead for this turn of the export, or none (the file is then written now).
  MeshFile* FileAhead(const Rec<ModelRecord>& modelRecord, const Rec<StripLodRecord>& lod,
                      const std::string& file) {
    if (!ahead_ || nextFile_ >= files_.size()) return nullptr;
    MeshFile& f = files_[nextFile_];
    if (f.model.pos != modelRecord.pos || f.lod.pos != lod.pos || f.file != file) return nullptr;
    ahead_->Await(nextFile_++);
    return &f;
  }

  void ExportBodyParts() {
    if (model_.StripHeader().version > kMaxStripFileVersion) {
      prompts_.Tell("Unknown vertex file format", "Vertex File Error", PromptIcon::Error);
      ctx_.SkipRecord("strip file: version " + std::to_string(model_.StripHeader().version) +
                      " is not known; the meshes are not written");
      return;
    }
    // Both files are written for the same levels of detail: a count they disagree on is
    // damaged, and the levels the strip file names are written all the same.
    if (Result<const VertexFileImage*> vertices = model_.VertexFile();
        vertices && (*vertices)->header.lodCount != model_.StripHeader().lodCount)
      ctx_.SkipRecord("strip file: " + std::to_string(model_.StripHeader().lodCount) +
                      " level(s) of detail, the vertex file " +
                      std::to_string((*vertices)->header.lodCount));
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
    // Both files are written from the same models: a body part read elsewhere disagrees.
    if (models->size() != stripModels->size())
      return Damaged("body part " + std::to_string(b) + ": the model file gives it " +
                     std::to_string(models->size()) + " model(s), the strip file " +
                     std::to_string(stripModels->size()));
    std::string bodyPartName(model_.BodyPartName(bodyPart));
    // A body part of several models is a body group: one "studio" line per model, "blank" for
    // a model without meshes (it has no file). Its block is written once the files are: a
    // model whose file could not be written is a blank there.
    if (models->size() > 1) {
      BodyGroup group{bodyPartName, GroupFiles(b, *models)};
      const bool whole = ExportModels(b, bodyPartName, *models, *stripModels, &group);
      qc_.Write(BodyGroupText(group));
      return whole;
    }
    return ExportModels(b, bodyPartName, *models, *stripModels, nullptr);
  }

  // A body group's models: each one's file ("" for a model without meshes) and whether it was
  // written.
  struct BodyGroup {
    std::string name;
    std::vector<std::string> files;
    std::vector<bool> written = std::vector<bool>(files.size(), false);
  };

  // False when the export has to end.
  bool ExportModels(int64_t b, const std::string& bodyPartName,
                    const RecordArray<ModelRecord>& models,
                    const RecordArray<StripModelRecord>& stripModels, BodyGroup* group) {
    for (int64_t m = 0; m < models.size(); ++m) {
      if (group && IsBlank(models[m])) continue;
      Result<Rec<StripModelRecord>> stripModel = stripModels.At(m);
      if (!stripModel) return Damaged("strip file: " + stripModel.error());
      Result<RecordArray<StripLodRecord>> lods = model_.StripLods(*stripModel);
      if (!lods) return Damaged(lods.error());
      for (int64_t l = 0; l < lods->size(); ++l) {
        if (!ExportLevel(b, m, bodyPartName, models[m], (*lods)[l], static_cast<int>(l), !group))
          return false;
        if (group && l == 0) group->written[static_cast<size_t>(m)] = true;
      }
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
  std::string MeshFileName(int64_t b, int64_t m, const Rec<ModelRecord>& modelRecord, int level) {
    const std::string key = "mesh " + std::to_string(b) + " " + std::to_string(m) + " ";
    const std::string& full = ctx_.output.names.FileFor(
        key + "0", LodFileNamesFor(SmdNameForModel(ModelName(modelRecord)), 0).file,
        SmdNameForModel(""));
    if (level == 0) return full;
    return ctx_.output.names.FileFor(key + std::to_string(level), LodFileNamesFor(full, level).file,
                                     LodFileNamesFor(SmdNameForModel(""), level).file);
  }

  // The files of a body group's models, named before any is written (the QC names them
  // first); "" for a model without meshes.
  std::vector<std::string> GroupFiles(int64_t b, const RecordArray<ModelRecord>& models) {
    std::vector<std::string> files;
    for (int64_t m = 0; m < models.size(); ++m)
      files.push_back(IsBlank(models[m]) ? std::string() : MeshFileName(b, m, models[m], 0));
    return files;
  }

  static std::string BodyGroupText(const BodyGroup& group) {
    std::string text = "$bodygroup \"" + group.name + "\"\n{\n";
    for (size_t m = 0; m < group.files.size(); ++m)
      text += group.written[m] ? "  studio \"" + group.files[m] + "\"\n" : std::string("  blank\n");
    return text + "}\n\n";
  }

  bool ExportLevel(int64_t b, int64_t m, const std::string& bodyPartName,
                   const Rec<ModelRecord>& modelRecord, const Rec<StripLodRecord>& lod, int level,
                   bool modelLine) {
    const std::string full = MeshFileName(b, m, modelRecord, 0);
    if (level != 0) {
      const std::string file = MeshFileName(b, m, modelRecord, level);
      if (!WriteSmd(modelRecord, lod, file)) return false;
      lods_.Add(level, lod->switchPoint, WithoutExtension(full), WithoutExtension(file));
      return true;
    }
    if (!modelLine) return WriteSmd(modelRecord, lod, full);
    // The "$model" line goes into the QC once its file is written, so that the QC never names
    // a file that is not there. A flex block that cannot be read leaves the line without it.
    std::string line;
    TextWriter lineWriter(&line);
    const bool blockWhole = WriteModelLine(bodyPartName, modelRecord, full, lineWriter);
    if (!blockWhole)
      line = StrPrintf("$model \"%s\" \"%s\"\r\n\r\n", bodyPartName.c_str(), full.c_str());
    if (!WriteSmd(modelRecord, lod, full)) return false;
    qc_.WriteRaw(line);
    return blockWhole;
  }

  // A model with flexes of its own: its vertex animations need the flex block of "$model".
  bool HasFlexes(const Rec<ModelRecord>& modelRecord) const {
    Result<RecordArray<MeshRecord>> meshes = model_.Meshes(modelRecord);
    if (!meshes) return false;
    for (const Rec<MeshRecord>& mesh : *meshes)
      if (mesh->flexCount > 0) return true;
    return false;
  }

  // Whether any model of the file has flexes of its own (found once).
  bool FileHasFlexes() {
    if (fileHasFlexes_) return *fileHasFlexes_;
    fileHasFlexes_ = false;
    if (Result<RecordArray<BodyPartRecord>> bodyParts = model_.BodyParts())
      for (const Rec<BodyPartRecord>& bodyPart : *bodyParts)
        if (Result<RecordArray<ModelRecord>> models = model_.Models(bodyPart))
          for (const Rec<ModelRecord>& m : *models)
            if (HasFlexes(m)) return *(fileHasFlexes_ = true);
    return false;
  }

  // A file without flexes can still have flex controllers (and rules over them): the compiler
  // keeps them from the flex block of the first "$model" that states them.
  bool ControllersWithoutFlexes() {
    return !controllersWritten_ && model_.Header().flexControllerCount > 0 && !FileHasFlexes();
  }

  // "$model" and, for a model with eyes or flexes or a file with mouths, its flex block in braces;
  // for the first model of a file with flex controllers but no flexes, the controllers' block.
  bool WriteModelLine(const std::string& bodyPartName, const Rec<ModelRecord>& modelRecord,
                      const std::string& file, TextWriter& out) {
    out.Printf("$model \"%s\" \"%s\"", bodyPartName.c_str(), file.c_str());
    const bool controllersHere = ControllersWithoutFlexes();
    if (controllersHere && modelRecord->eyeballCount == 0 && model_.Header().mouthCount == 0) {
      out.Write(" {\n");
      controllersWritten_ = true;
      if (Status s = WriteFlexControllers(ctx_, out, FlexTables{}); !s) return Damaged(s.error());
      out.Write("}\n\n");
      return true;
    }
    if (modelRecord->eyeballCount != 0 || model_.Header().mouthCount != 0 ||
        HasFlexes(modelRecord)) {
      out.Write(" {\n");
      FlexTables tables;
      const int n = flexFilesWritten_++;
      tables.vtaName = ctx_.output.names.FileFor("vta " + std::to_string(n), ExpressionsVtaName(n),
                                                 ExpressionsVtaName(n));
      Result<int> frames = WriteFlexFile(ctx_, modelRecord, out, tables);
      if (!frames) return Damaged(frames.error());
      if (Status s = WriteEyesAndMouths(ctx_, modelRecord, out, tables); !s)
        return Damaged(s.error());
      if (*frames != 0 || controllersHere) {
        controllersWritten_ = true;
        if (Status s = WriteFlexControllers(ctx_, out, tables); !s) return Damaged(s.error());
      }
      out.Write("}\n");
    } else {
      out.Write("\n");
    }
    out.Write("\n");
    return true;
  }

  bool WriteSmd(const Rec<ModelRecord>& modelRecord, const Rec<StripLodRecord>& lod,
                const std::string& file) {
    std::string path = JoinPath(ctx_.output.Directory(), file);
    MeshFile* ahead = FileAhead(modelRecord, lod, file);
    Result<std::unique_ptr<TextWriter>> smd =
        ahead ? (ahead->writer ? Result<std::unique_ptr<TextWriter>>(std::move(ahead->writer))
                               : Result<std::unique_ptr<TextWriter>>(Fail("not created")))
              : ctx_.output.CreateOutputFile(file);
    if (!smd) {
      prompts_.Tell(StrPrintf("Error opening %s\n", path.c_str()), "File Error", PromptIcon::Error);
      ctx_.FileNotWritten("Unable to open " + path);
      return false;
    }
    ctx_.AppendLog(StrPrintf("Creating %s\r\n", path.c_str()));
    MeshWriteResult r =
        ahead ? std::move(ahead->result)
              : WriteMeshSmd(model_, modelRecord, lod, ctx_.options, **smd, ctx_.threads.Workers());
    Status closed = (*smd)->Close();
    if (r.end == MeshWriteEnd::NoVertexData) {
      // No box for this: the SMD ends where the vertices were needed; the log says why.
      ctx_.ReportProblem(r.reason);
      return false;
    }
    if (r.end == MeshWriteEnd::Damaged) return Damaged(r.reason);
    if (!closed) {
      prompts_.Tell(closed.error(), "File Error", PromptIcon::Error);
      ctx_.FileNotWritten(closed.error());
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
  std::optional<bool> fileHasFlexes_;
  bool controllersWritten_ = false;
  LodBlocks lods_;
  // The mesh files written ahead, and the next the export comes to; the tasks end before the
  // files they write into go.
  std::vector<MeshFile> files_;
  size_t nextFile_ = 0;
  std::unique_ptr<TasksAhead> ahead_;
};

}  // namespace

void ExportMeshes(DecompileContext& context, Prompts& prompts, TextWriter& qc) {
  MeshExport(context, prompts, qc).Run();
}

}  // namespace kw

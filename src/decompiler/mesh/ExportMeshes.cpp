#include "decompiler/mesh/ExportMeshes.h"

#include <cmath>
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
#include "decompiler/mesh/MeshPlan.h"
#include "decompiler/mesh/SmdMeshWriter.h"
#include "decompiler/work/JobThreads.h"
#include "decompiler/work/TasksAhead.h"
#include "decompiler/work/WorkerPool.h"

namespace kw {
namespace {

class MeshExport {
 public:
  MeshExport(DecompileContext& context, Prompts& prompts, TextWriter& qc)
      : ctx_(context), model_(context.model), prompts_(prompts), qc_(qc) {}

  // Every body part, then the detail and shadow levels of all of them.
  void Run() {
    if (model_.StripHeader().version > kMaxStripFileVersion) {
      prompts_.Tell("Unknown vertex file format", "Vertex File Error", PromptIcon::Error);
      ctx_.SkipRecord("strip file: version " + std::to_string(model_.StripHeader().version) +
                      " is not known; the meshes are not written");
      return;
    }
    plan_ = PlanMeshes(ctx_);
    StartMeshFiles();
    // Both files are written for the same levels of detail: a count they disagree on is
    // damaged, and the levels the strip file names are written all the same.
    if (Result<const VertexFileImage*> vertices = model_.VertexFile();
        vertices && (*vertices)->header.lodCount != model_.StripHeader().lodCount)
      ctx_.SkipRecord("strip file: " + std::to_string(model_.StripHeader().lodCount) +
                      " level(s) of detail, the vertex file " +
                      std::to_string((*vertices)->header.lodCount));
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
    const unsigned helpers = ctx_.threads.Helpers();
    if (helpers == 0 || plan_.files.size() < 2) return;
    (void)model_.VertexFile();
    uint64_t total = 0;
    for (const PlannedMeshFile& f : plan_.files) total += f.corners;
    std::vector<std::function<void()>> tasks;
    std::vector<uint64_t> weights;
    for (PlannedMeshFile& f : plan_.files) {
      const double share = total ? static_cast<double>(f.corners) / static_cast<double>(total) : 0;
      const unsigned threads = static_cast<unsigned>(std::lround(share * (helpers + 1)));
      tasks.push_back([this, &f, threads] { WriteAhead(f, threads > 1 ? threads - 1 : 0); });
      weights.push_back(f.corners);
    }
    ahead_ =
        std::make_unique<TasksAhead>(std::move(tasks), weights, helpers, 0, ctx_.threads.Share());
  }

  void WriteAhead(PlannedMeshFile& f, unsigned ownHelpers) const {
    Result<std::unique_ptr<TextWriter>> smd = ctx_.output.CreateOutputFile(f.file);
    if (!smd) return;
    f.writer = std::move(*smd);
    std::unique_ptr<WorkerPool> pool =
        ownHelpers ? std::make_unique<WorkerPool>(ownHelpers, ctx_.threads.Share()) : nullptr;
    f.result = WriteMeshSmd(model_, f.model, f.lod, ctx_.options, *f.writer, pool.get());
  }

  // Carries the plan out in its order; ends where it ends, or at a file that cannot be written.
  void ExportBodyParts() {
    for (const PlannedBodyPart& part : plan_.bodyParts)
      if (!ExportBodyPart(part)) return;
    if (plan_.damage) Damaged(*plan_.damage);
  }

  // False when the export has to end. A body group's block is written once its files are: a
  // model whose file could not be written is a blank there.
  bool ExportBodyPart(const PlannedBodyPart& part) {
    BodyGroup group{part.name, part.groupFiles};
    bool whole = true;
    for (const size_t i : part.files) {
      const PlannedMeshFile& f = plan_.files[i];
      if (!ExportLevel(part.name, i, !part.group)) {
        whole = false;
        break;
      }
      if (part.group && f.level == 0) group.written[static_cast<size_t>(f.modelIndex)] = true;
    }
    if (whole && part.damage) whole = Damaged(*part.damage);
    if (part.group) qc_.Write(BodyGroupText(group));
    return whole;
  }

  // A body group's models: each one's file ("" for a model without meshes) and whether it was
  // written.
  struct BodyGroup {
    std::string name;
    std::vector<std::string> files;
    std::vector<bool> written = std::vector<bool>(files.size(), false);
  };

  static std::string BodyGroupText(const BodyGroup& group) {
    std::string text = "$bodygroup \"" + group.name + "\"\n{\n";
    for (size_t m = 0; m < group.files.size(); ++m)
      text += group.written[m] ? "  studio \"" + group.files[m] + "\"\n" : std::string("  blank\n");
    return text + "}\n\n";
  }

  bool ExportLevel(const std::string& bodyPartName, size_t i, bool modelLine) {
    PlannedMeshFile& f = plan_.files[i];
    if (f.level != 0) {
      if (!WriteSmd(i)) return false;
      lods_.Add(f.level, f.lod->switchPoint, WithoutExtension(f.fullFile),
                WithoutExtension(f.file));
      return true;
    }
    if (!modelLine) return WriteSmd(i);
    // The "$model" line goes into the QC once its file is written, so that the QC never names
    // a file that is not there. A flex block that cannot be read leaves the line without it.
    std::string line;
    TextWriter lineWriter(&line);
    const bool blockWhole = WriteModelLine(bodyPartName, f.model, f.file, lineWriter);
    if (!blockWhole)
      line = StrPrintf("$model \"%s\" \"%s\"\r\n\r\n", bodyPartName.c_str(), f.file.c_str());
    if (!WriteSmd(i)) return false;
    qc_.WriteRaw(line);
    return blockWhole;
  }

  // A model with flexes of its own: its vertex animations need the flex block of "$model".
  bool HasFlexes(const Rec<ModelRecord>& modelRecord) const {
    // An unreadable mesh table counts as no flexes here; WriteMeshSmd reads the same table for the
    // SMD and reports the failure.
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

  // File i of the plan: the one its helper wrote ahead, or written here when there are none.
  bool WriteSmd(size_t i) {
    PlannedMeshFile& f = plan_.files[i];
    std::string path = JoinPath(ctx_.output.Directory(), f.file);
    if (ahead_) ahead_->Await(i);
    Result<std::unique_ptr<TextWriter>> smd =
        ahead_
            ? (f.writer ? Result<std::unique_ptr<TextWriter>>(std::move(f.writer))
                        : Result<std::unique_ptr<TextWriter>>(Fail(ErrorKind::Io, "not created")))
            : ctx_.output.CreateOutputFile(f.file);
    if (!smd) {
      prompts_.Tell(StrPrintf("Error opening %s\n", path.c_str()), "File Error", PromptIcon::Error);
      ctx_.FileNotWritten("Unable to open " + path);
      return false;
    }
    ctx_.AppendLog(StrPrintf("Creating %s\r\n", path.c_str()));
    MeshWriteResult r =
        ahead_ ? std::move(f.result)
               : WriteMeshSmd(model_, f.model, f.lod, ctx_.options, **smd, ctx_.threads.Workers());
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
  // The plan, and the tasks that write its files ahead (none: each is written in its turn); the
  // tasks end before the files they write into go.
  MeshPlan plan_;
  std::unique_ptr<TasksAhead> ahead_;
};

}  // namespace

void ExportMeshes(DecompileContext& context, Prompts& prompts, TextWriter& qc) {
  MeshExport(context, prompts, qc).Run();
}

}  // namespace kw

// GenerateQc: validation, then the QC script block by block in memory (a warning is shown where
// its block is made), then the whole script replaces the QC file at once.
#include "modelcompile/QcGenerator.h"

#include <cstdio>
#include <filesystem>

#include "common/Format.h"
#include "common/Paths.h"
#include "common/Prompts.h"
#include "common/ReplacingFile.h"
#include "common/TextWriter.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "modelcompile/ProjectStore.h"
#include "modelcompile/QcDestination.h"

namespace kw {
namespace {

// The QC text as it is made: TextWriter turns "\n" into "\r\n". Nothing reaches the disk until
// the whole script is made; a warning shown on the way is only a message.
class QcScriptFile {
 public:
  QcScriptFile() : writer_(&text_) {}
  void Write(std::string_view text) { writer_.Write(text); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  TextWriter writer_;
};

std::string Fixed(double value, int decimals) {
  std::string text;
  AppendFixed(text, value, decimals);
  return text;
}

// A path of the project for a file this program writes or the compiler reads: a relative one is
// taken from the project file's folder, so that "../x.smd" in a project never follows the folder
// the program was started in, and the compiler, which reads from the QC's folder, finds the same
// file. Absolute paths of either system ("/x", "C:\\x", "\\\\srv") and a project without a file
// keep their text.
std::string ProjectPath(const ModelCompileContext& c, const std::string& value) {
  const bool absolute =
      value.empty() || value[0] == '/' || value[0] == '\\' || (value.size() > 1 && value[1] == ':');
  if (absolute || c.project.configFile.empty()) return value;
  std::filesystem::path folder =
      std::filesystem::absolute(std::filesystem::path(c.project.configFile)).parent_path();
  return (folder / value).lexically_normal().string();
}

bool IsPropStatic(const ModelProject& project) {
  return project.modelType == ModelType::PropStatic;
}

void WriteHead(ModelCompileContext& c, const std::string& bodyFile, QcScriptFile& qc) {
  qc.Write("$modelname \"" + c.project.modelFile + "\"\n");
  qc.Write("$scale " + Fixed(c.options.scale, 2) + "\n");
  if (IsPropStatic(c.project)) qc.Write("$staticprop\n");
  if (!c.project.materialDirectory.empty()) {
    qc.Write("$cdmaterials \"models/" + c.project.materialDirectory + "\"\n\n");
  } else {
    c.prompts.Tell("No Materials Directory Specified\r\n,Using material/models directory",
                   "Materials Directory Warning", PromptIcon::Warning);
    qc.Write("$cdmaterials \"models\"\n\n");
  }
  qc.Write("$body \"Body\" \"" + bodyFile + "\"\n\n");
  for (size_t i = 0; i < c.lists.lods.Count(); ++i) {
    const LodItem& lod = c.lists.lods.At(i);
    qc.Write("$lod " + lod.distance + " {\n");
    qc.Write("   replacemodel \"" + bodyFile + "\" \"" + ProjectPath(c, lod.smdFile) + "\"\n");
    qc.Write("}\n\n");
  }
  for (size_t i = 0; i < c.lists.extraCommands.Count(); ++i)
    qc.Write(c.lists.extraCommands.At(i) + "\n\n");
  if (!c.lists.skins.Empty()) {
    qc.Write("$texturegroup skin {\n ");
    for (size_t i = 0; i < c.lists.skins.Count(); ++i)
      qc.Write("{ \"" + c.lists.skins.At(i) + "\" }\n");
    qc.Write("}\n\n");
  }
}

std::string SequenceLine(const SequenceItem& s, const std::string& smdFile) {
  std::string line =
      "$sequence \"" + s.name + "\" \"" + smdFile + "\" fps " + Fixed(s.fps, 3) + " ";
  if (!s.activity.empty()) {
    line += s.activity + " ";
    AppendInt(line, s.activityStrength);
    line += " ";
  }
  if (s.rotate != 0) line += "rotate " + Fixed(s.rotationAmount, 3) + " ";
  if (s.loop) line += "loop ";
  if (s.commands.empty() && s.events.empty()) return line + "\n\n";
  line += "{\n";
  for (const std::string& command : s.commands) line += "     " + command + "\n";
  for (const EventItem& e : s.events) {
    line += "     { event \"" + e.name + "\" \"" + e.frame + "\"";
    if (!e.option.empty()) line += " \"" + e.option + "\"";
    line += " }\n";
  }
  return line + "}\n\n";
}

// False after "No Sequences Specified".
bool WriteSequences(ModelCompileContext& c, QcScriptFile& qc) {
  if (c.project.useReferenceForSequences || IsPropStatic(c.project)) {
    if (!c.project.useReferenceForSequences)
      c.prompts.Tell("Animation on prop_static IGNORED", "Warning", PromptIcon::Warning);
    qc.Write("$sequence \"Idle\" \"" + ProjectPath(c, c.project.referenceSmd) +
             "\" fps 30 ACT_IDLE 1\n\n");
    return true;
  }
  if (c.lists.sequences.Empty()) {
    c.prompts.Tell("No Sequences Specified", "Error", PromptIcon::Error);
    return false;
  }
  for (size_t i = 0; i < c.lists.sequences.Count(); ++i)
    qc.Write(
        SequenceLine(c.lists.sequences.At(i), ProjectPath(c, c.lists.sequences.At(i).smdFile)));
  return true;
}

void WriteAttachmentsAndGibs(ModelCompileContext& c, QcScriptFile& qc) {
  for (size_t i = 0; i < c.lists.attachments.Count(); ++i) {
    const AttachmentItem& a = c.lists.attachments.At(i);
    qc.Write("$attachment \"" + a.name + "\" \"" + a.bone + "\" " + a.translation + " rotate " +
             a.rotation + "\n\n");
  }
  if (IsPropStatic(c.project)) {
    if (!c.lists.gibs.Empty())
      c.prompts.Tell("Gibs specified on prop_static IGNORED", "Warning", PromptIcon::Warning);
    return;
  }
  if (c.lists.gibs.Empty()) return;
  qc.Write("$collisiontext {\n");
  for (size_t i = 0; i < c.lists.gibs.Count(); ++i) {
    const GibItem& gib = c.lists.gibs.At(i);
    std::string line = "break { \"model\" \"" + gib.model + "\" ";
    if (!gib.health.empty()) line += "\"health\" \"" + gib.health + "\" ";
    if (!gib.fadeTime.empty()) line += "\"fadetime\" \"" + gib.fadeTime + "\" ";
    qc.Write(line + "}\n");
  }
  qc.Write("}\n\n");
}

// The extension after the last full stop; the first character never counts.
std::string_view CollisionExtension(std::string_view source) {
  size_t dot = source.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return source.substr(dot + 1);
}

void WriteTail(ModelCompileContext& c, QcScriptFile& qc) {
  qc.Write("$surfaceprop \"" + c.options.surfaceProp + "\"\n\n");
  if (c.project.modelType == ModelType::PropPhysics)
    qc.Write("$keyvalues { \"prop_data\" {\"base\" \"" + c.options.propPhysicsType + "\"} }\n\n");
  const std::string source = ProjectPath(
      c, c.project.useReferenceForCollision ? c.project.referenceSmd : c.project.collisionFile);
  if (source.empty()) return;  // a model without a collision model (Validate allowed it)
  std::string_view extension = CollisionExtension(source);
  if (extension == "qc" || extension == "qci") {
    qc.Write("$pushd \"" + ToForwardSlashes(source) + "\"\n");
    qc.Write("$include \"" + source + "\"\n");
    qc.Write("$popd\n");
  } else {
    qc.Write("$collisionmodel \"" + source + "\" {\n");
    qc.Write("\t$concave\n");
    qc.Write("\t$mass " + Fixed(c.options.mass, 3) + "\n");
    qc.Write("}\n");
  }
}

// A prop_physics is simulated by its collision model and cannot be spawned without one; the other
// types compile and work without it (a prop without one is not solid).
bool NeedsCollisionModel(ModelType type) {
  return type == ModelType::PropPhysics;
}

// The refusals, in the order they are checked; true when the project may be generated.
bool Validate(ModelCompileContext& c) {
  if (c.project.modelFile.empty()) {
    c.prompts.Tell("No Model file specified", "Model Error", PromptIcon::Error);
    return false;
  }
  if (c.project.referenceSmd.empty()) {
    c.prompts.Tell("No Reference SMD file specified", "Reference SMD Error", PromptIcon::Error);
    return false;
  }
  if (NeedsCollisionModel(c.project.modelType) && !c.project.useReferenceForCollision &&
      c.project.collisionFile.empty()) {
    c.prompts.Tell("No Collision SMD file specified", "PHY SMD Error", PromptIcon::Error);
    return false;
  }
  return true;
}

// The script replaces the QC only once it is whole (ReplacingFile): a full disk, a kill or a
// refusal part-way leaves an earlier QC as it was, and a link under the name is replaced, never
// written through.
bool WriteQcFile(ModelCompileContext& c, const std::string& path, const std::string& text) {
  Result<ReplacingFile> file = ReplacingFile::Create(path);
  if (!file) {
    c.prompts.Tell("Unable to open temp file for .qc (" + file.error() + ")", "QC Error",
                   PromptIcon::Error);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file->File()) == text.size();
  if (Status committed = file->Commit(written); !committed) {
    // A script cut short must not reach studiomdl as if it were whole.
    c.prompts.Tell(committed.error(), "QC Error", PromptIcon::Error);
    return false;
  }
  return true;
}

}  // namespace

std::string QcPathFor(std::string_view referenceSmd) {
  std::string path = ToForwardSlashes(referenceSmd);
  // Only the file name's own extension is replaced: a full stop in a folder name
  // (".../project.v2/crate") must not turn the QC into another file (".../project.qc"). A name
  // that starts with its only full stop (".crate") has no extension either.
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.rfind('.');
  if (dot != std::string::npos && dot > nameStart) path.resize(dot);
  // studiomdl takes a second extension before ".qc" for the model's format: "x.dmx.qc" makes it
  // open "x.dmx" as a DMX model. The other full stops of the name become underscores.
  for (size_t i = nameStart + 1; i < path.size(); ++i)
    if (path[i] == '.') path[i] = '_';
  return path + ".qc";
}

std::string BodyFileNameFor(std::string_view referenceSmd) {
  std::string path = ToForwardSlashes(referenceSmd);
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return path;
  return path.substr(slash + 1);
}

// The script of the project and where it goes, made in memory; false after a refusal, whose
// message the prompts have shown (text then holds the blocks made before it).
bool MakeQc(ModelCompileContext& c, std::string& text, QcDestination& where) {
  text.clear();
  if (!Validate(c)) return false;
  Result<QcDestination> destination = ChooseQcDestination(
      ProjectPath(c, c.project.referenceSmd), c.project.referenceSmd, c.project.configFile);
  if (!destination) {
    c.prompts.Tell(destination.error(), "QC Error", PromptIcon::Error);
    return false;
  }
  where = *destination;
  QcScriptFile qc;
  WriteHead(c, destination->bodyFile, qc);
  const bool whole = WriteSequences(c, qc);
  if (whole) {
    WriteAttachmentsAndGibs(c, qc);
    WriteTail(c, qc);
  }
  text = qc.Text();
  return whole;
}

bool GenerateQc(ModelCompileContext& c, std::string& qcPath) {
  StoreProject(c.project, c.options, c.lists, c.settings, c.document);
  std::string text;
  QcDestination destination;
  if (!MakeQc(c, text, destination)) return false;  // nothing is written, an earlier QC stays
  if (!WriteQcFile(c, destination.qcPath, text)) return false;
  if (!destination.note.empty()) c.prompts.Tell(destination.note, "QC", PromptIcon::Information);
  qcPath = destination.qcPath;
  return true;
}

bool PreviewQc(ModelCompileContext& c, std::string& text, std::string& qcPath) {
  QcDestination destination;
  const bool whole = MakeQc(c, text, destination);
  qcPath = destination.qcPath;
  return whole;
}

}  // namespace kw

#include <cstdio>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/CommonOptions.h"

namespace kw::cli {
namespace {

ArgSyntax Operands(const char* operands, size_t min, size_t max) {
  return {.operands = operands, .minOperands = min, .maxOperands = max};
}

ArgSyntax With(ArgSyntax syntax, std::vector<OptionSpec> options) {
  syntax.options = std::move(options);
  return syntax;
}

CommandSyntax Form(ArgSyntax syntax) {
  return {.syntax = std::move(syntax), .actions = {}};
}

CommandSyntax SmdReplaceSyntax() {
  ArgSyntax syntax = Operands("FILE.smd OLD NEW", 3, 3);
  syntax.emptyOperands = true;  // a material may be renamed to nothing
  return Form(syntax);
}

// --jobs of a single model and of an archive's extraction: more only wait on each other. A
// batch of models runs that many side by side, so it may use more.
constexpr int64_t kMaxWriterThreads = 64;
constexpr int64_t kMaxBatchThreads = 1024;

CommandSyntax DecompileSyntax() {
  return Form(With(
      Operands("MODEL.mdl|FOLDER|ARCHIVE [GLOB ...] [MORE ...]", 1, kAnyNumber),
      {OutputFolderOption("the folder to write into; several models or a batch write each into "
                          "a folder of its own under it"),
       NoWeightsOption(), KeepRotationsOption(), ExactOption(),
       JobsOption(kMaxBatchThreads,
                  "threads: for models named one by one at most 64 (default one per usable "
                  "core, at most 8, or one for a model under 640 KB); for a batch all of its "
                  "threads (default every usable core)"),
       Valued("--report", "FILE.json|.csv", "a batch writes what became of each model there"),
       Flag("--skip-existing", "a batch leaves out the models whose files are there already")}));
}

CommandSyntax ArchiveSyntax() {
  return {
      .syntax = {},
      .actions = {
          {"list", Operands("ARCHIVE [GLOB ...]", 1, kAnyNumber)},
          {"extract", With(Operands("ARCHIVE [GLOB ...]", 1, kAnyNumber),
                           {OutputFolderOption("the folder the entries are written under"),
                            JobsOption(kMaxWriterThreads,
                                       "threads (default: one per 64 files or 4 MB, at most 8)")})},
          {"verify", Operands("ARCHIVE", 1, 1)},
      }};
}

CommandSyntax RoundTripSyntax() {
  return Form(
      With(Operands("MODEL.mdl [MORE.mdl ...]", 1, kAnyNumber),
           {NoWeightsOption(), KeepRotationsOption(), ExactOption(),
            Flag("--strict", "count what the compiler recomputes as a difference"), SdkOption(),
            GameOption(), Valued("--scratch", "DIR", "keep the scratch folders there")}));
}

CommandSyntax VtexSyntax() {
  ArgSyntax syntax = With(Operands("IMAGE [MORE ...]", 1, kAnyNumber),
                          {MaterialsOption(),
                           {.name = "--shader",
                            .alias = nullptr,
                            .kind = ValueKind::Text,
                            .valueName = "NAME",
                            .help = "the material's shader"},
                           Valued("--normal", "IMAGE", "a normal map"),
                           Valued("--glow", "IMAGE", "a glow map"),
                           Flag("--selfillum-texture", "the glow map lights the material itself"),
                           Flag("--translucent", "the material is translucent"),
                           Flag("--map-textures", "textures for maps (no models/ prefix)"),
                           Flag("--model-textures", "textures for models (the models/ prefix)"),
                           Flag("--envmap", "an environment map"),
                           Valued("--specular", "IMAGE", "a specular map"),
                           {.name = "--envmap-contrast",
                            .alias = nullptr,
                            .kind = ValueKind::Text,
                            .valueName = "V",
                            .help = "$envmapcontrast"},
                           {.name = "--envmap-saturation",
                            .alias = nullptr,
                            .kind = ValueKind::Text,
                            .valueName = "V",
                            .help = "$envmapsaturation"},
                           {.name = "--envmap-tint",
                            .alias = nullptr,
                            .kind = ValueKind::Text,
                            .valueName = "V",
                            .help = "$envmaptint"},
                           Flag("--replace-vmt", "write over a .vmt that is there"),
                           Flag("--built-in", "the built-in compiler instead of vtex.exe"),
                           SdkOption(),
                           GameOption(),
                           TimeLimitOption()});
  // On the page ticking one of these boxes clears the other.
  syntax.excludes = {{"--translucent", "--glow"}, {"--map-textures", "--model-textures"}};
  return Form(syntax);
}

CommandSyntax RenderSyntax() {
  ArgSyntax syntax =
      With(Operands("MODEL.mdl", 1, 1),
           {Required(WithAlias(Valued("-o", "OUT.png", "the picture to write"), "--output")),
            Valued("--size", "WxH", "the picture's size (512x512; at most 8192x8192)"),
            Valued("--sequence", "NAME", "pose the model in this sequence"),
            Counted("--frame", "N", 0, INT32_MAX, "the sequence's frame"),
            Counted("--skin", "N", 0, INT32_MAX, "the skin family"),
            Valued("--angle", "YAW,PITCH", "the view's angles in degrees (pitch -90 to 90)"),
            Flag("--mask", "the coverage mask: covered pixels white, the rest black"),
            GameOption("the game folder the textures come from (else the GameDirectory "
                       "setting)")});
  syntax.needs = {{"--frame", "--sequence"}};
  return Form(syntax);
}

const char* const kDecompileSummary =
    "Decompile models into QC, SMD and VTA files; --jobs N writes with N threads (default: one "
    "per usable core, at most 8, or one for a model under 640 KB). Folders and VPK/GMA archives "
    "(GLOB chooses among an archive's models) decompile each model into DIR/<its path>/, N "
    "models side by side (--jobs: all threads, default every usable core)";

}  // namespace

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"smd-info", "Print the bone, triangle and material counts of an SMD",
       Form(Operands("FILE.smd", 1, 1)), RunSmdInfoCommand},
      {"smd-replace", "Rename the material OLD to NEW in an SMD, without asking",
       SmdReplaceSyntax(), RunSmdReplaceCommand},
      {"qc",
       "Write the QC script of a model project next to its reference SMD (in the project's "
       "folder when the reference lies outside it); prints the QC's path",
       Form(With(Operands("PROJECT.sc", 1, 1), {MaterialsOption()})), RunQcCommand},
      {"compile",
       "Write the QC of a model project and compile it with studiomdl (stopped after an hour "
       "unless --time-limit or the ToolTimeLimit setting says otherwise; 0: no limit)",
       Form(With(Operands("PROJECT.sc", 1, 1),
                 {SdkOption(), GameOption(), MaterialsOption(), TimeLimitOption()})),
       RunCompileCommand},
      {"compile-qc", "Compile an existing QC with studiomdl",
       Form(With(Operands("FILE.qc", 1, 1), {SdkOption(), GameOption(), TimeLimitOption()})),
       RunCompileQcCommand},
      {"decompile", kDecompileSummary, DecompileSyntax(), RunDecompileCommand},
      {"archive",
       "List, extract or check the entries of a VPK (_dir.vpk or single .vpk) or GMA archive; "
       "GLOB: * within a folder, ** across folders, any letter case; --jobs N writes with N "
       "threads (default: one per 64 files or 4 MB, at most 8)",
       ArchiveSyntax(), RunArchiveCommand},
      {"diff",
       "Compare what two compiled models mean, property by property; exit 1 when they differ",
       Form(With(Operands("A.mdl B.mdl", 2, 2),
                 {Flag("--json", "the whole report as JSON"),
                  Flag("--strict", "count what the compiler recomputes as a difference"),
                  Flag("--designed-shift",
                       "B was decompiled without --exact and compiled again: its animations one "
                       "frame longer (frame k at k + 1) and texture v + 1 are reported apart, as "
                       "the designed one-frame shift (counted with --strict)")})),
       RunDiffCommand},
      {"roundtrip",
       "Decompile each model, compile the QC with studiomdl into a scratch game and compare the "
       "result with the original; --scratch DIR keeps the scratch folders there. Without --exact "
       "the diff allows the decompile's designed one-frame shift (as diff --designed-shift)",
       RoundTripSyntax(), RunRoundTripCommand},
      {"tga", "Convert images to TGAs with power-of-two sides",
       Form(With(Operands("IMAGE [MORE ...]", 1, kAnyNumber),
                 {OutputFolderOption("the folder the TGAs are written into"),
                  Valued("--alpha", "IMAGE", "its grey values become the TGAs' alpha channel")})),
       RunTgaCommand},
      {"vtex",
       "Compile images into materials with vtex (or the built-in compiler) from these options "
       "alone; prints the options used",
       VtexSyntax(), RunVtexCommand},
      {"vtf-export",
       "Export every frame and face of a VTF texture (or a material's $basetexture) to OUT's "
       "format; --vtf2tga exports through the SDK's vtf2tga",
       Form(With(Operands("IN.vtf|IN.vmt OUT.ext", 2, 2),
                 {Counted("--mip", "N", 0, UINT32_MAX, "the mip level (0: the largest)"),
                  Flag("--vtf2tga", "export through the SDK's vtf2tga"), SdkOption()})),
       RunVtfExportCommand},
      {"vtf-info", "Print the header facts of a VTF texture",
       Form(Operands("FILE.vtf|FILE.vmt", 1, 1)), RunVtfInfoCommand},
      {"render",
       "Render a model to a picture without a window, its textures from the game folder DIR (else "
       "the configured one); --mask writes its coverage mask",
       RenderSyntax(), RunRenderCommand},
      {"thumbnail",
       "Write a square picture (SIZE pixels, 256) of a model or of a texture's first frame, for "
       "file managers",
       Form(With(
           Operands("MODEL.mdl|FILE.vtf|FILE.vmt OUT.png", 2, 2),
           {WithAlias(Counted("-s", "SIZE", 1, 4096, "the picture's side in pixels"), "--size")})),
       RunThumbnailCommand},
  };
  return commands;
}

// Compares whole names, case included, so "QC" does not find "qc". The result points into the
// static table and must not be freed; null means that there is no such command.
const Command* FindCommand(const std::string& name) {
  for (const Command& command : Commands())
    if (name == command.name) return &command;
  return nullptr;
}

std::string UsageOf(const std::string& name) {
  const Command* command = FindCommand(name);
  return command ? "kilnworks " + name + " " + UsageOfSyntax(command->syntax) : "kilnworks " + name;
}

int ReportUsageError(const std::string& name, const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n\"kilnworks %s --help\" shows every option.\n", name.c_str(),
               problem.c_str(), name.c_str());
  std::fflush(stderr);
  return kExitUsage;
}

std::optional<int> ReadCommandLine(const std::string& name, const std::vector<std::string>& args,
                                   ParsedArgs& parsed) {
  const Command* command = FindCommand(name);
  if (!command) return ReportUsageError(name, "not a command");
  ParseOutcome outcome = ParseArgs(command->syntax, args);
  if (outcome.help) {
    const std::string help = HelpOfSyntax(name, command->summary, command->syntax);
    std::fwrite(help.data(), 1, help.size(), stdout);
    std::fflush(stdout);
    return kExitOk;
  }
  if (!outcome.error.empty()) return ReportUsageError(name, outcome.error);
  parsed = std::move(outcome.args);
  return std::nullopt;
}

}  // namespace kw::cli

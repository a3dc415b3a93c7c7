#include "app/cli/Command.h"

#include <cstdio>

#include "app/cli/CommandEntries.h"

namespace kw::cli {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"smd-info", "FILE.smd", "Print the bone, triangle and material counts of an SMD",
       RunSmdInfoCommand},
      {"smd-replace", "FILE.smd OLD NEW",
       "Rename the material OLD to NEW in an SMD, without asking", RunSmdReplaceCommand},
      {"qc", "PROJECT.sc [--materials DIR]",
       "Write the QC script of a model project next to its reference SMD (in the project's "
       "folder when the reference lies outside it); prints the QC's path",
       RunQcCommand},
      {"compile", "PROJECT.sc [--sdk DIR] [--game DIR] [--materials DIR] [--time-limit SECONDS]",
       "Write the QC of a model project and compile it with studiomdl (stopped after an hour "
       "unless --time-limit or the ToolTimeLimit setting says otherwise; 0: no limit)",
       RunCompileCommand},
      {"compile-qc", "FILE.qc [--sdk DIR] [--game DIR] [--time-limit SECONDS]",
       "Compile an existing QC with studiomdl", RunCompileQcCommand},
      {"decompile",
       "MODEL.mdl|FOLDER|ARCHIVE [GLOB ...] [MORE ...] -o DIR [--no-weights] [--keep-rotations] "
       "[--exact] [--jobs N] [--report FILE.json|.csv] [--skip-existing]",
       "Decompile models into QC, SMD and VTA files; --jobs N writes with N threads (default: "
       "one per usable core, at most 8, or one for a model under 128 KB). Folders and VPK/GMA "
       "archives (GLOB chooses among an archive's models) decompile each model into "
       "DIR/<its path>/, N models side by side (--jobs: all threads, default every usable core)",
       RunDecompileCommand},
      {"archive",
       "list ARCHIVE [GLOB ...] | extract ARCHIVE [GLOB ...] -o DIR [--jobs N] | verify ARCHIVE",
       "List, extract or check the entries of a VPK (_dir.vpk or single .vpk) or GMA archive; "
       "GLOB: * within a folder, ** across folders, any letter case; --jobs N writes with N "
       "threads (default: one per 64 files or 4 MB, at most 8)",
       RunArchiveCommand},
      {"diff", "A.mdl B.mdl [--json] [--strict] [--designed-shift]",
       "Compare what two compiled models mean, property by property; exit 1 when they differ. "
       "--designed-shift: B was decompiled without --exact and compiled again, so its animations "
       "one frame longer (frame k at k + 1) and texture v + 1 are reported apart, as the "
       "designed one-frame shift (counted with --strict)",
       RunDiffCommand},
      {"roundtrip",
       "MODEL.mdl [MORE.mdl ...] [--no-weights] [--keep-rotations] [--exact] [--strict] [--sdk "
       "DIR] "
       "[--game DIR] [--scratch DIR]",
       "Decompile each model, compile the QC with studiomdl into a scratch game and compare the "
       "result with the original; --scratch DIR keeps the scratch folders there. Without --exact "
       "the diff allows the decompile's designed one-frame shift (as diff --designed-shift)",
       RunRoundTripCommand},
      {"tga", "IMAGE [MORE ...] -o DIR [--alpha IMAGE]",
       "Convert images to TGAs with power-of-two sides", RunTgaCommand},
      {"vtex",
       "IMAGE [MORE ...] [--materials DIR] [--shader NAME] [--normal IMAGE] [--glow IMAGE] "
       "[--selfillum-texture] [--translucent] [--map-textures | --model-textures] [--envmap] "
       "[--specular IMAGE] [--envmap-contrast V] [--envmap-saturation V] [--envmap-tint V] "
       "[--replace-vmt] [--built-in] [--sdk DIR] [--game DIR] [--time-limit SECONDS]",
       "Compile images into materials with vtex (or the built-in compiler) from these options "
       "alone; prints the options used",
       RunVtexCommand},
      {"vtf-export", "IN.vtf|IN.vmt OUT.ext [--mip N] [--vtf2tga [--sdk DIR]]",
       "Export every frame and face of a VTF texture (or a material's $basetexture) to OUT's "
       "format; --vtf2tga exports through the SDK's vtf2tga",
       RunVtfExportCommand},
      {"vtf-info", "FILE.vtf|FILE.vmt", "Print the header facts of a VTF texture",
       RunVtfInfoCommand},
      {"render",
       "MODEL.mdl -o OUT.png [--size 512x512] [--sequence NAME --frame N] [--skin N] "
       "[--angle YAW,PITCH] [--mask] [--game DIR]",
       "Render a model to a picture without a window, its textures from the game folder DIR (else "
       "the configured one); --mask writes its coverage mask",
       RunRenderCommand},
      {"thumbnail", "MODEL.mdl|FILE.vtf|FILE.vmt [-s SIZE] OUT.png",
       "Write a square picture (SIZE pixels, 256) of a model or of a texture's first frame, for "
       "file managers",
       RunThumbnailCommand},
  };
  return commands;
}

const Command* FindCommand(const std::string& name) {
  for (const Command& command : Commands())
    if (name == command.name) return &command;
  return nullptr;
}

std::string UsageOf(const std::string& name) {
  const Command* command = FindCommand(name);
  return command ? "kilnworks " + name + " " + command->usage : "kilnworks " + name;
}

void PrintUsage(const std::string& name) {
  std::fprintf(stderr, "Usage: %s\n", UsageOf(name).c_str());
}

}  // namespace kw::cli

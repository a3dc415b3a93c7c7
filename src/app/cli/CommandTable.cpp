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
       "Write the QC script of a model project next to its reference SMD", RunQcCommand},
      {"compile", "PROJECT.sc [--sdk DIR] [--game DIR] [--materials DIR]",
       "Write the QC of a model project and compile it with studiomdl", RunCompileCommand},
      {"compile-qc", "FILE.qc [--sdk DIR] [--game DIR]", "Compile an existing QC with studiomdl",
       RunCompileQcCommand},
      {"decompile",
       "MODEL.mdl [MORE.mdl ...] -o DIR [--no-weights] [--keep-rotations] [--exact] [--jobs N]",
       "Decompile models into QC, SMD and VTA files; --jobs N writes with N threads (default: "
       "one per usable core, at most 8, or one for a model under 128 KB)",
       RunDecompileCommand},
      {"tga", "IMAGE [MORE ...] -o DIR [--alpha IMAGE]",
       "Convert images to TGAs with power-of-two sides", RunTgaCommand},
      {"vtex",
       "IMAGE [MORE ...] [--materials DIR] [--shader NAME] [--normal IMAGE] [--glow IMAGE] "
       "[--selfillum-texture] [--translucent] [--map-textures | --model-textures] [--envmap] "
       "[--specular IMAGE] [--replace-vmt] [--sdk DIR] [--game DIR]",
       "Compile images into materials with vtex, using the Material Compile settings",
       RunVtexCommand},
      {"vtf-export", "IN.vtf OUT.ext [--sdk DIR]",
       "Export a VTF texture to a TGA with vtf2tga, then to OUT's format", RunVtfExportCommand},
      {"render",
       "MODEL.mdl -o OUT.png [--size 512x512] [--sequence NAME --frame N] [--skin N] "
       "[--angle YAW,PITCH] [--mask]",
       "Render a model to a picture without a window; --mask writes its coverage mask",
       RunRenderCommand},
      {"thumbnail", "MODEL.mdl -s SIZE OUT.png",
       "Write a square picture of a model, for file managers", RunThumbnailCommand},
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

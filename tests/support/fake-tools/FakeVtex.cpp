// Fake vtex.exe: "-nopause [-shader S] [-vmtparam key value]... file.tga...". Each TGA lies in a
// game's materialsrc tree; the matching .vtf and .vmt go to the same relative path under the
// game's materials folder ("-game <dir>" names the game, else the folder above materialsrc).
#include "FakeTool.h"

namespace kw::fake {
namespace {

// Turns each accepted TGA argument into a placeholder .vtf and a text .vmt. RunVtex parses all
// arguments before CompileOne sees the first file, so an option applies to every file wherever it
// stands on the command line. A file that fails prints an error and the next one is still tried.
struct VtexOptions {
  std::string game;
  std::string shader;
  std::vector<std::pair<std::string, std::string>> vmtParams;
  std::vector<std::string> files;
};

VtexOptions ParseArgs(const std::vector<std::string>& args) {
  VtexOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-game" && i + 1 < args.size()) {
      options.game = args[++i];
    } else if (arg == "-shader" && i + 1 < args.size()) {
      options.shader = args[++i];
    } else if (arg == "-vmtparam" && i + 2 < args.size()) {
      options.vmtParams.emplace_back(args[i + 1], args[i + 2]);
      // Skips the key and value, so neither is taken for an option or an input file. A flag with
      // too few arguments after it matches no branch and is ignored, as -nopause is.
      i += 2;
    } else if (!arg.empty() && arg[0] != '-') {
      options.files.push_back(arg);
    }
  }
  return options;
}

std::string VmtText(const VtexOptions& options, const std::string& relative) {
  std::string text = "\"" +
                     (options.shader.empty() ? std::string("VertexLitGeneric") : options.shader) +
                     "\"\r\n{\r\n\t\"$basetexture\" \"" + relative + "\"\r\n";
  for (const auto& [key, value] : options.vmtParams)
    text += "\t\"" + key + "\" \"" + value + "\"\r\n";
  return text + "}\r\n";
}

void CompileOne(Run& run, const VtexOptions& options, const std::string& file) {
  std::string path = ForwardSlashes(file);
  // ToLower keeps the length, so the position found also fits path, whose letter case is kept.
  // "C:\hl2\MaterialSrc\a\b.tga" gives game "C:/hl2" and relative "a/b".
  size_t at = ToLower(path).find("/materialsrc/");
  if (at == std::string::npos) {
    PrintLine("ERROR: " + file + " is not in a materialsrc folder");
    return;
  }
  bool ok = false;
  // Only ok matters; the bytes are dropped.
  ReadFileBytes(path, &ok);
  if (!ok) {
    PrintLine("ERROR: can't open " + file);
    return;
  }
  std::string game = options.game.empty() ? path.substr(0, at) : ForwardSlashes(options.game);
  std::string relative = path.substr(at + std::string("/materialsrc/").size());
  size_t dot = relative.rfind('.');
  // Cuts the extension only when no slash follows the dot, so "v1.2/wall" stays whole.
  if (dot != std::string::npos && relative.find('/', dot) == std::string::npos)
    relative.resize(dot);
  std::string target = game + "/materials/" + relative;
  PrintLine("vtex: " + file + " -> " + target + ".vtf");
  // The explicit length keeps the zero byte, where a plain C string would end.
  WriteOutputFile(run, target + ".vtf", std::string("VTF\0", 4) + "fake " + relative + "\n");
  WriteOutputFile(run, target + ".vmt", VmtText(options, relative));
}

}  // namespace

void RunVtex(Run& run) {
  VtexOptions options = ParseArgs(run.args);
  if (options.files.empty()) PrintLine("ERROR: no input files");
  for (const std::string& file : options.files) CompileOne(run, options, file);
}

}  // namespace kw::fake

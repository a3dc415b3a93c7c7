// Fake studiomdl.exe: "-game <dir> <file.qc> [switches]". Reads $modelname from the QC and
// writes small placeholder model files under <dir>/models/, as the real compiler would (or
// copies of a given model).
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "FakeTool.h"

namespace kw::fake {
namespace {

// The value after $modelname on a line of the QC, without its quotes; empty when absent.
std::string FindModelName(const std::string& qc) {
  std::istringstream lines(qc);
  std::string line;
  while (std::getline(lines, line)) {
    std::string lower = ToLower(line);
    size_t at = lower.find("$modelname");
    if (at == std::string::npos) continue;
    std::string rest = line.substr(at + std::strlen("$modelname"));
    size_t begin = rest.find_first_not_of(" \t\"");
    if (begin == std::string::npos) return {};
    size_t end = rest.find_first_of("\"\r\n", begin);
    std::string name =
        rest.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    return name;
  }
  return {};
}

std::string Placeholder(const char* magic, const std::string& modelName) {
  std::string bytes(magic);
  bytes += std::string("\x30\0\0\0", 4);  // a version field, as the real files begin
  bytes += "fake " + modelName + "\n";
  return bytes;
}

}  // namespace

void RunStudiomdl(Run& run) {
  std::string game;
  std::string qcPath;
  for (size_t i = 0; i < run.args.size(); ++i) {
    if (run.args[i] == "-game" && i + 1 < run.args.size()) {
      game = run.args[++i];
    } else if (!run.args[i].empty() && run.args[i][0] != '-' && qcPath.empty()) {
      qcPath = run.args[i];
    }
  }
  if (qcPath.empty()) {
    PrintLine("ERROR: no .qc file given");
    return;
  }
  bool ok = false;
  std::string qc = ReadFileBytes(ForwardSlashes(qcPath), &ok);
  if (!ok) {
    PrintLine("ERROR: can't open " + qcPath);
    return;
  }
  std::string modelName = ForwardSlashes(FindModelName(qc));
  if (modelName.empty()) {
    PrintLine("ERROR: " + qcPath + " has no $modelname");
    return;
  }
  if (game.empty()) {
    PrintLine("ERROR: no -game directory given");
    return;
  }
  std::string base = ForwardSlashes(game) + "/models/" + modelName;
  if (base.size() > 4 && ToLower(base.substr(base.size() - 4)) == ".mdl")
    base.resize(base.size() - 4);
  PrintLine("Compiling " + qcPath);
  // KW_FAKE_LOWER_CASE_MDL: the .mdl and .vvd come out lower-cased below the game folder while
  // the .vtx keeps its case, as the real compiler can write them under wine.
  std::string mdlBase = base;
  if (std::getenv("KW_FAKE_LOWER_CASE_MDL"))
    mdlBase = ForwardSlashes(game) + "/models/" + ToLower(base.substr(game.size() + 8));
  // KW_FAKE_COMPILED_MODEL=<x.mdl>: the compiled files are copies of x.mdl, x.vvd and
  // x.dx90.vtx, a real model as a test wants the compiler to give back.
  if (const char* given = std::getenv("KW_FAKE_COMPILED_MODEL")) {
    std::string from(given);
    from.resize(from.size() > 4 ? from.size() - 4 : 0);
    bool copied = true;
    for (const char* extension : {".mdl", ".vvd", ".dx90.vtx"}) {
      bool read = false;
      const std::string bytes = ReadFileBytes(from + extension, &read);
      copied = copied && read &&
               WriteOutputFile(run, (extension[1] == 'd' ? base : mdlBase) + extension, bytes);
    }
    if (copied) PrintLine("Completed \"" + qcPath + "\"");
    return;
  }
  bool wrote = WriteOutputFile(run, mdlBase + ".mdl", Placeholder("IDST", modelName)) &&
               WriteOutputFile(run, mdlBase + ".vvd", Placeholder("IDSV", modelName)) &&
               WriteOutputFile(run, base + ".dx90.vtx", Placeholder("\x07", modelName));
  if (wrote) PrintLine("Completed \"" + qcPath + "\"");
}

}  // namespace kw::fake

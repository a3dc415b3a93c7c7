// One decompile job over a model built by the test model writer: the model files go into a
// scratch folder, the output into its "out" sub-folder, the messages into a recording fake.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "decompiler/DecompileContext.h"
#include "decompiler/job/DecompileJob.h"
#include "decompiler/output/JobLog.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw::test {

class DecompileRun {
 public:
  DecompileRun() { std::filesystem::create_directories(out()); }
  explicit DecompileRun(const ModelDescription& d, int options = 0) : DecompileRun() {
    Write(d);
    Run(options);
  }

  // Writes the model files (strip file as .dx90.vtx, the kind real models ship).
  std::string Write(const ModelDescription& d, const std::string& base = "model") {
    mdlPath = WriteModel(d, dir.str(), base);
    return mdlPath;
  }
  const DecompileJobResult& Run(int options = 0) {
    result = RunDecompileJob({mdlPath, out(), options}, log, prompts);
    return result;
  }

  std::string out() const { return dir.File("out"); }
  std::string File(const std::string& name) const { return ReadFile(OutPath(name)); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(OutPath(name)); }
  std::string Qc() const { return File("hollowcast.qc"); }
  std::string Log() const { return log.Snapshot(); }
  std::string OutPath(const std::string& name) const {
    return (std::filesystem::path(out()) / name).string();
  }

  TempDir dir;
  std::string mdlPath;
  JobLog log;
  RecordingPrompts prompts;
  DecompileJobResult result;
};

// "\n" made "\r\n", so expected file texts read as written.
inline std::string Crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The text between the first line starting with `from` and the next line starting with `to`.
inline std::string Between(const std::string& text, const std::string& from,
                           const std::string& to) {
  size_t a = text.find(from);
  if (a == std::string::npos) return {};
  size_t b = text.find(to, a + from.size());
  return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

}  // namespace kw::test

// The time and memory a project file takes to load, as `kilnworks qc` loads it (LoadProjectFile,
// then StoreProject), for files of 10 k, 100 k and 1 M sequence keys ("Model Compiler/
// AnimationN/Name", about 52 bytes a line). The sizes run from small to large, so the peak
// resident size printed after each is that case's. The files go into a scratch folder of the
// system's temporary folder, removed at the end.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/Prompts.h"
#include "common/SettingsStore.h"
#include "modelcompile/IniDocument.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "modelcompile/ProjectStore.h"

namespace {

class QuietPrompts : public kw::Prompts {
 public:
  kw::PromptAnswer Show(std::string_view, std::string_view, kw::PromptIcon,
                        kw::PromptButtons) override {
    return kw::PromptAnswer::Ok;
  }
};

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::string WriteProject(const std::filesystem::path& folder, int keys) {
  const std::string path = (folder / ("keys" + std::to_string(keys) + ".sc")).string();
  std::ofstream out(path, std::ios::binary);
  out << "\"Model Compiler/Model File\" \"a.mdl\"\r\n\"Model Compiler/Reference SMD\" "
         "\"a.smd\"\r\n";
  for (int i = 0; i < keys; ++i)
    out << "\"Model Compiler/Animation" << i << "/Name\" \"seq" << i << "\"\r\n";
  return path;
}

}  // namespace

int main() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kw-project-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::printf("%10s %12s %10s %14s %s\n", "keys", "bytes", "seconds", "peak RSS (KB)", "loaded");
  for (int keys : {10'000, 100'000, 1'000'000}) {
    const std::string path = WriteProject(folder, keys);
    kw::ModelProject project;
    kw::ModelOptions options;
    kw::ModelItemLists lists;
    kw::IniDocument document;
    kw::MemorySettingsStore settings;
    QuietPrompts prompts;
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = kw::LoadProjectFile(path, project, options, lists, document, prompts);
    if (loaded) kw::StoreProject(project, options, lists, settings, document);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%10d %12ju %10.3f %14ld %s\n", keys,
                static_cast<uintmax_t>(std::filesystem::file_size(path)), seconds, PeakKilobytes(),
                loaded ? "yes" : "refused");
  }
  std::filesystem::remove_all(folder);
  return 0;
}

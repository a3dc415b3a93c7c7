// The program side of the window module: finding and loading it, and calling its entry points.
// The program links no Qt, so the module is opened by the system's loader itself.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/CliMain.h"
#include "app/cli/Command.h"
#include "app/launch/Window.h"
#include "common/Platform.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kw {
namespace {

using Entry = int (*)(int, char**);

constexpr int kExitModuleMissing = 1;

// Beside the program (the build folder, and Windows), else in lib/kilnworks next to its bin/.
std::vector<std::string> ModuleCandidates() {
  const std::string program = platform::OwnProgramPath();
  if (program.empty()) return {KW_WINDOW_MODULE_FILE};
  const std::filesystem::path folder = std::filesystem::path(program).parent_path();
  return {
      (folder / KW_WINDOW_MODULE_FILE).string(),
      (folder / ".." / "lib" / "kilnworks" / KW_WINDOW_MODULE_FILE).lexically_normal().string()};
}

// The named entry of the module at path, or nullptr with the reason in problem. A module that
// loads stays loaded until the process ends.
Entry LoadEntry(const std::string& path, const char* entryName, std::string& problem) {
#if defined(_WIN32)
  HMODULE module = ::LoadLibraryA(path.c_str());
  if (!module) {
    problem = path + ": cannot be loaded (error " + std::to_string(::GetLastError()) + ")";
    return nullptr;
  }
  if (auto entry = reinterpret_cast<Entry>(::GetProcAddress(module, entryName))) return entry;
  problem = path + ": has no " + entryName;
  return nullptr;
#else
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = ::dlerror();
    problem = why ? why : path + ": cannot be loaded";
    return nullptr;
  }
  if (auto entry = reinterpret_cast<Entry>(::dlsym(module, entryName))) return entry;
  const char* why = ::dlerror();
  problem = why ? why : path + ": has no " + entryName;
  return nullptr;
#endif
}

// The named entry of the module, or nullptr after saying on stderr why there is none.
Entry ModuleEntry(const char* entryName) {
  std::string problems;
  for (const std::string& candidate : ModuleCandidates()) {
    std::string problem;
    if (Entry entry = LoadEntry(candidate, entryName, problem)) return entry;
    problems += "\n  " + problem;
  }
  std::fprintf(stderr,
               "kilnworks: the window and the commands that run tools or convert images need the "
               "module kilnworks-window, which cannot be loaded:%s\n",
               problems.c_str());
  return nullptr;
}

}  // namespace

int RunWindow(int argc, char** argv) {
  Entry entry = ModuleEntry(kWindowEntryName);
  return entry ? entry(argc, argv) : kExitModuleMissing;
}

// The sub-commands that need Qt hand over to the module (CommandsInModule.cpp); the rest run
// here, without an application object.
int RunSubCommand(int& /*argc*/, char** /*argv*/, const std::vector<std::string>& arguments) {
  return cli::RunCommandLine(arguments).value_or(cli::kExitUsage);
}

int RunCommandInModule(const std::string& name, const std::vector<std::string>& args) {
  Entry entry = ModuleEntry(kCommandEntryName);
  if (!entry) return kExitModuleMissing;
  // argv as main receives it: the program, the sub-command, its arguments.
  std::vector<std::string> words{"kilnworks", name};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return entry(static_cast<int>(words.size()), argv.data());
}

}  // namespace kw

// The program side of the modules: finding and loading them, and calling their entry points. The
// program links no Qt, so a module is opened by the system's loader itself.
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

struct ModuleFacts {
  const char* name;   // for the person
  const char* file;   // with the platform's suffix
  const char* needs;  // what needs it
};

ModuleFacts FactsOf(Module module) {
  if (module == Module::Window)
    return {"kilnworks-window", KW_WINDOW_MODULE_FILE, "the window and the image commands"};
  return {"kilnworks-qtcore", KW_QTCORE_MODULE_FILE,
          "the commands that read the settings or run the SDK tools"};
}

// Beside the program (the build folder, and Windows), else in lib/kilnworks next to its bin/.
std::vector<std::string> ModuleCandidates(const char* file) {
  const std::string program = platform::OwnProgramPath();
  if (program.empty()) return {file};
  const std::filesystem::path folder = std::filesystem::path(program).parent_path();
  return {(folder / file).string(),
          (folder / ".." / "lib" / "kilnworks" / file).lexically_normal().string()};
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
Entry ModuleEntry(Module module, const char* entryName) {
  const ModuleFacts facts = FactsOf(module);
  std::string problems;
  for (const std::string& candidate : ModuleCandidates(facts.file)) {
    std::string problem;
    if (Entry entry = LoadEntry(candidate, entryName, problem)) return entry;
    problems += "\n  " + problem;
  }
  std::fprintf(stderr, "kilnworks: %s need the module %s, which cannot be loaded:%s\n", facts.needs,
               facts.name, problems.c_str());
  return nullptr;
}

}  // namespace

int RunWindow(int argc, char** argv) {
  Entry entry = ModuleEntry(Module::Window, kWindowEntryName);
  return entry ? entry(argc, argv) : kExitModuleMissing;
}

// The sub-commands that need Qt hand over to a module (ImageCommandsInModule.cpp,
// QtCoreCommandsInModule.cpp); the rest run here, without an application object.
int RunSubCommand(int& /*argc*/, char** /*argv*/, const std::vector<std::string>& arguments) {
  return cli::RunCommandLine(arguments).value_or(cli::kExitUsage);
}

int RunCommandInModule(Module module, const std::string& name,
                       const std::vector<std::string>& args) {
  Entry entry = ModuleEntry(module, kCommandEntryName);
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

// The program side of the window module: finding and loading it, and calling its entry points.
#include "app/launch/Window.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <filesystem>

#include "common/Platform.h"

namespace kw {
namespace {

using Entry = int (*)(int, char**);

constexpr int kExitModuleMissing = 1;

// The folder of the running program, found without an application object (the window's
// QApplication is made inside the module).
QString ProgramFolder() {
  const std::string program = platform::OwnProgramPath();
  if (program.empty()) return {};
  return QString::fromStdString(std::filesystem::path(program).parent_path().string());
}

// Beside the program (the build folder, and Windows), else in lib/kilnworks next to its bin/.
QStringList ModuleCandidates() {
  const QString folder = ProgramFolder();
  if (folder.isEmpty()) return {QStringLiteral("kilnworks-window")};
  return {folder + QStringLiteral("/kilnworks-window"),
          QDir::cleanPath(folder + QStringLiteral("/../lib/kilnworks/kilnworks-window"))};
}

// The named entry of the module, or nullptr after saying on stderr why there is none. The module
// stays loaded until the process ends.
Entry ModuleEntry(const char* entryName) {
  QString problems;
  for (const QString& candidate : ModuleCandidates()) {
    QLibrary module(candidate);
    if (!module.load()) {
      problems += QStringLiteral("\n  ") + module.errorString();
      continue;
    }
    if (auto entry = reinterpret_cast<Entry>(module.resolve(entryName))) return entry;
    problems += QStringLiteral("\n  ") + module.errorString();
  }
  std::fprintf(stderr,
               "kilnworks: the window and the image commands need the module kilnworks-window, "
               "which cannot be loaded:%s\n",
               problems.toLocal8Bit().constData());
  return nullptr;
}

}  // namespace

int RunWindow(int argc, char** argv) {
  Entry entry = ModuleEntry(kWindowEntryName);
  return entry ? entry(argc, argv) : kExitModuleMissing;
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

// Runs the built `kilnworks` executable (KW_KILNWORKS) with its own settings folder, so that no
// test reads or writes the person's settings, and collects what it printed.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace kw::test {

struct CommandRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string KilnworksPath() {
  const char* path = std::getenv("KW_KILNWORKS");
  return path ? std::string(path) : std::string();
}

// Runs `program` with `arguments` in `environment` and collects what it printed; exit code -1
// when it did not end within a minute or ended by a signal.
inline CommandRun RunProcess(const std::string& program, const QStringList& arguments,
                             const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QString::fromStdString(program), arguments);
  CommandRun run;
  if (!process.waitForFinished(60000)) return run;
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

// configHome becomes XDG_CONFIG_HOME (where the settings file is looked for); extra variables
// are added to the environment.
inline CommandRun RunKilnworks(const std::vector<std::string>& args, const std::string& configHome,
                               const std::map<std::string, std::string>& extra = {}) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString(configHome));
  for (const auto& [name, value] : extra)
    environment.insert(QString::fromStdString(name), QString::fromStdString(value));
  QStringList arguments;
  for (const std::string& arg : args) arguments.append(QString::fromStdString(arg));
  return RunProcess(KilnworksPath(), arguments, environment);
}

}  // namespace kw::test

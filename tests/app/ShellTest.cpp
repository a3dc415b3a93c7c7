// "Edit" of a file: which command starts the person's editor when the desktop has no
// association (a terminal editor gets a terminal of its own), and that a start that fails is
// reported with the command. The desktop opener fails here: there is no GUI application.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/EditorCommand.h"
#include "app/QtShell.h"
#include "common/SettingsStore.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

namespace kw {

void PrintTo(const ProgramStart& start, std::ostream* os) {
  *os << CommandText(start).toStdString();
}

namespace {

TEST(EditorCommand, ATerminalEditorIsStartedInATerminal) {
  const QString file = "/q/my model.qc";
  const struct {
    const char* visual;
    const char* editor;
    std::optional<ProgramStart> start;
  } cases[] = {
      {"", "vim", ProgramStart{"x-terminal-emulator", {"-e", "vim", file}}},
      {"", "/usr/bin/nano -w",
       ProgramStart{"x-terminal-emulator", {"-e", "/usr/bin/nano", "-w", file}}},
      {"emacs -nw", "", ProgramStart{"x-terminal-emulator", {"-e", "emacs", "-nw", file}}},
      {"emacs", "vim", ProgramStart{"emacs", {file}}},  // VISUAL first; Emacs opens a window
      {"\"/opt/my editor/ed it\"", "", ProgramStart{"/opt/my editor/ed it", {file}}},
      {"gedit --new-window", "vim", ProgramStart{"gedit", {"--new-window", file}}},
      {"   ", "vi", ProgramStart{"x-terminal-emulator", {"-e", "vi", file}}},
      {"", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.visual) + " | " + c.editor);
    EXPECT_EQ(EditorStartFor(file, c.visual, c.editor), c.start);
  }
  EXPECT_EQ(CommandText(ProgramStart{"x-terminal-emulator", {"-e", "vim", file}}),
            "x-terminal-emulator -e vim \"/q/my model.qc\"");
}

// The environment of one test, put back afterwards.
class ScopedEnvironment {
 public:
  void Set(const char* name, const std::string& value) {
    const char* before = std::getenv(name);
    saved_.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first, it->second->c_str(), 1);
      else
        unsetenv(it->first);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(QtShellEdit, AnEditorThatDoesNotStartIsReportedWithItsCommand) {
  // The desktop's opener needs a GUI application; with no opener on PATH it finds none.
  ScopedEnvironment platform;
  platform.Set("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "app_test";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  test::TempDir dir;
  const std::string qc = dir.Write("crate.qc", "$modelname \"x.mdl\"\r\n");
  const std::string bin = dir.File("bin");
  std::filesystem::create_directory(bin);
  MemorySettingsStore settings;
  const struct {
    const char* editor;
    ShellResult result;
    std::string message;  // empty: none
  } cases[] = {
      // No terminal emulator on this PATH: the terminal editor cannot be shown.
      {"vim", ShellResult::Failed,
       "Unable to start the editor:\r\nx-terminal-emulator -e vim " + qc},
      {"no-such-editor --flag", ShellResult::Failed,
       "Unable to start the editor:\r\nno-such-editor --flag " + qc},
      {"", ShellResult::NoAssociation, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.editor);
    ScopedEnvironment environment;
    environment.Set("PATH", bin);
    environment.Set("VISUAL", "");
    environment.Set("EDITOR", c.editor);
    test::RecordingPrompts prompts;
    QtShell shell(settings, prompts);
    EXPECT_EQ(shell.EditFile(qc), c.result);
    if (c.message.empty()) {
      EXPECT_TRUE(prompts.prompts.empty());
    } else {
      ASSERT_EQ(prompts.prompts.size(), 1u);
      EXPECT_EQ(prompts.prompts[0].text, c.message);
      EXPECT_EQ(prompts.prompts[0].title, "Error");
    }
  }
}

}  // namespace
}  // namespace kw

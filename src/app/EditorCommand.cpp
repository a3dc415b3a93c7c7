// Which editors need a terminal: the common terminal editors by name, and Emacs when it is told
// not to open a window of its own.
#include "app/EditorCommand.h"

#include <QFileInfo>
#include <QProcess>

namespace kw {
namespace {

// Names are compared whole and with case, so a program missing here, such as "gvim", is started
// directly without a terminal.
const QStringList kTerminalEditors = {"vi",    "vim",   "vim.basic", "vim.tiny", "view",   "nvim",
                                      "nvi",   "elvis", "nano",      "pico",     "micro",  "joe",
                                      "jmacs", "jpico", "jstar",     "jed",      "mcedit", "ne",
                                      "hx",    "helix", "kak",       "vis",      "mg",     "ed",
                                      "ex",    "zile",  "emacs-nox", "dte",      "tilde",  "e3"};

const QStringList kEmacsTerminalSwitches = {"-nw", "-t", "--tty", "--no-window-system"};

}  // namespace

bool IsTerminalEditor(const QString& program, const QStringList& arguments) {
  // Only the last path component counts: "/usr/bin/vim" is looked up as "vim".
  const QString name = QFileInfo(program).fileName();
  if (kTerminalEditors.contains(name)) return true;
  if (name == "emacs" || name == "emacsclient") {
    for (const QString& argument : arguments)
      if (kEmacsTerminalSwitches.contains(argument)) return true;
  }
  return false;
}

// A value that is empty or only blanks splits into no parts and falls through to the next one.
// With visual empty, editor "vim -R" and file "a.txt", the result is x-terminal-emulator with the
// arguments -e, vim, -R, a.txt.
std::optional<ProgramStart> EditorStartFor(const QString& file, const QString& visual,
                                           const QString& editor) {
  for (const QString& value : {visual, editor}) {
    QStringList parts = QProcess::splitCommand(value);
    if (parts.isEmpty()) continue;
    // This removes the program from parts, leaving just the editor's own arguments for the check
    // and for the start.
    const QString program = parts.takeFirst();
    if (!IsTerminalEditor(program, parts)) return ProgramStart{program, parts << file};
    return ProgramStart{kTerminalEmulator, QStringList{"-e", program} << parts << file};
  }
  return std::nullopt;
}

QString CommandText(const ProgramStart& start) {
  QStringList pieces{start.program};
  pieces << start.arguments;
  // The loop edits a copy for display; start itself keeps its unquoted arguments. A file "my
  // file.txt" appears as "my file.txt" in quotes.
  for (QString& piece : pieces)
    if (piece.contains(' ')) piece = '"' + piece + '"';
  return pieces.join(' ');
}

}  // namespace kw

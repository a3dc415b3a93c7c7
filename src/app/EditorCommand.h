// The person's own editor for "edit" when the desktop has no association for a file: $VISUAL,
// else $EDITOR, split as a shell would. Most of these editors run in a terminal (vim, nano, ...);
// started from a window they have none and end at once, so they get a terminal of their own.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kw {

struct ProgramStart {
  QString program;
  QStringList arguments;
  bool operator==(const ProgramStart&) const = default;
};

// The terminal program every Debian desktop provides, and how it is told what to run.
inline const QString kTerminalEmulator = QStringLiteral("x-terminal-emulator");

// Whether the editor command (program and its own arguments) runs in a terminal.
bool IsTerminalEditor(const QString& program, const QStringList& arguments);

// The start for `file` from the two variables' values (empty: not set); nothing when neither
// names a command. A terminal editor is wrapped: x-terminal-emulator -e <editor...> <file>.
std::optional<ProgramStart> EditorStartFor(const QString& file, const QString& visual,
                                           const QString& editor);

// The start as a command line, for messages: each piece quoted when it holds a blank.
QString CommandText(const ProgramStart& start);

}  // namespace kw

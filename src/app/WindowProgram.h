// WindowProgram: start-up and exit of the window program. The registration switches end it at
// once; otherwise the settings are opened, the main window runs modally, and after it has closed
// the model item lists and the project document are emptied.
#pragma once

namespace kw {

class WindowProgram {
 public:
  // The whole window program; returns the process's exit code.
  static int Run(int argc, char** argv);
};

}  // namespace kw

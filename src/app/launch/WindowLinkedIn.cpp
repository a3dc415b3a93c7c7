// The window of a program built in one piece (the sanitizer build): no module to load.
#include "app/WindowProgram.h"
#include "app/launch/Window.h"

namespace kw {

int RunWindow(int argc, char** argv) {
  return WindowProgram::Run(argc, argv);
}

}  // namespace kw

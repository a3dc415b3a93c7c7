// The window of a program built in one piece (the sanitizer build): no module to load.
#include "app/Startup.h"
#include "app/launch/Window.h"

namespace kw {

int RunWindow(int argc, char** argv) {
  return CAshfordApp::Run(argc, argv);
}

}  // namespace kw

// The window module's window entry (named in Window.h); its command entry is
// ModuleCommandEntry.cpp.
#include <QtGlobal>

#include "app/WindowProgram.h"

// The window, with the program's arguments (Qt's own switches among them).
extern "C" Q_DECL_EXPORT int KilnworksRunWindow(int argc, char** argv) {
  return kw::WindowProgram::Run(argc, argv);
}

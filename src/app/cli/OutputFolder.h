// The output folder of a sub-command (-o DIR): made with its parents when missing, as the window's
// pages do, so that a first run into a new folder works.
#pragma once

#include <string>

namespace kw::cli {

// False after a line on stderr ("<command>: cannot create the output folder ...").
bool MakeOutputFolder(const std::string& folder, const char* command);

}  // namespace kw::cli

// Opening a web or mail link through the Shell port, and saying so when nothing on this system
// opens it: a link that silently goes nowhere looks like a broken button.
#pragma once

#include <string>

namespace kw {

class Prompts;
class Shell;

// The message for a link the desktop would not open: the link, and that on this system links go
// to the program the desktop names for them (xdg-open), of which there is none.
std::string LinkNotOpenedText(const std::string& url);

// Opens url; when the desktop cannot, tells the person (LinkNotOpenedText) under title.
bool OpenLinkOrSay(Shell& shell, Prompts& prompts, const std::string& url,
                   const std::string& title);

}  // namespace kw

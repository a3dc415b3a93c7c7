#include "uikit/OpenLink.h"

#include "common/Prompts.h"
#include "common/Shell.h"

namespace kw {

std::string LinkNotOpenedText(const std::string& url) {
#ifdef _WIN32
  return "Could not open " + url + "\r\nNo program on this system opens such links.";
#else
  return "Could not open " + url +
         "\r\nNo program on this system opens such links: the desktop's opener (xdg-open) found "
         "no web browser or mail program for it.";
#endif
}

bool OpenLinkOrSay(Shell& shell, Prompts& prompts, const std::string& url,
                   const std::string& title) {
  if (shell.OpenUrl(url)) return true;
  prompts.Tell(LinkNotOpenedText(url), title, PromptIcon::Warning);
  return false;
}

}  // namespace kw

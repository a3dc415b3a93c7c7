// The Shell port: what the desktop does for us (open a web page, "edit" a file with its editor,
// start a program detached). app/ implements it with Qt; tests record the calls.
#pragma once

#include <string>
#include <vector>

namespace kw {

enum class ShellResult { Ok, NoAssociation, Failed };

class Shell {
 public:
  virtual ~Shell() = default;
  virtual bool OpenUrl(const std::string& url) = 0;
  // Opens the file in its editor. NoAssociation: nothing on the desktop edits the file's type
  // (the caller says so); Failed: the shell has already said why where it knows (an editor
  // command that would not start, named in the message).
  virtual ShellResult EditFile(const std::string& path) = 0;
  // Starts the program without waiting for it; a Windows executable goes through the launcher.
  virtual bool StartDetached(const std::string& program, const std::vector<std::string>& args) = 0;
};

}  // namespace kw

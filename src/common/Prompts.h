// The Prompts port: how logic asks the person something or tells them a message. Our own texts
// and titles pass through unchanged; the Qt side shows a message box, the command line
// prints to stderr, tests record.
#pragma once

#include <string>
#include <string_view>

namespace kw {

enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

class Prompts {
 public:
  virtual ~Prompts() = default;
  virtual PromptAnswer Show(std::string_view text, std::string_view title, PromptIcon icon,
                            PromptButtons buttons) = 0;

  // The common case: a box that only informs (OK button).
  void Tell(std::string_view text, std::string_view title, PromptIcon icon) {
    Show(text, title, icon, PromptButtons::Ok);
  }
};

}  // namespace kw

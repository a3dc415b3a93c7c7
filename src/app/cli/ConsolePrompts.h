// The Prompts of the command line: every message goes to stderr as "<title>: <text>" and is
// answered OK (Yes for a yes/no question), since nobody is there to answer.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "app/cli/TerminalText.h"
#include "common/Prompts.h"

namespace kw::cli {

class ConsolePrompts : public Prompts {
 public:
  PromptAnswer Show(std::string_view text, std::string_view title, PromptIcon,
                    PromptButtons buttons) override {
    std::string line = TerminalText(text);
    std::lock_guard lock(mutex_);
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(title.size()), title.data(), line.c_str());
    std::fflush(stderr);
    return buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel
               ? PromptAnswer::Yes
               : PromptAnswer::Ok;
  }

 private:
  std::mutex mutex_;
};

}  // namespace kw::cli

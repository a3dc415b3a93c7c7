// The Prompts of the command line: every message goes to stderr as "<title>: <text>" and is
// answered OK (Yes for a yes/no question), since nobody is there to answer.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "common/Prompts.h"

namespace kw::cli {

class ConsolePrompts : public Prompts {
 public:
  PromptAnswer Show(std::string_view text, std::string_view title, PromptIcon,
                    PromptButtons buttons) override {
    // The messages' own "\r\n" become plain line ends on a terminal.
    std::string line;
    for (char c : text)
      if (c != '\r') line.push_back(c);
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

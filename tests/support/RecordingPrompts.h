// A Prompts fake that records every message and answers from a queue (OK when it runs dry).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "common/Prompts.h"

namespace kw::test {

struct RecordedPrompt {
  std::string text;
  std::string title;
  PromptIcon icon;
  PromptButtons buttons;
};

class RecordingPrompts : public Prompts {
 public:
  PromptAnswer Show(std::string_view text, std::string_view title, PromptIcon icon,
                    PromptButtons buttons) override {
    prompts.push_back({std::string(text), std::string(title), icon, buttons});
    if (answers.empty())
      return buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    PromptAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  // Texts only, for compact expectations.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& p : prompts) out.push_back(p.text);
    return out;
  }

  std::vector<RecordedPrompt> prompts;
  std::deque<PromptAnswer> answers;
};

}  // namespace kw::test

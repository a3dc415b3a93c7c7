// ToolProgress: the progress bar a tool wait sweeps, seen without any widget type (uikit has the
// adapter for a QProgressBar).
#pragma once

namespace kw {

class ToolProgress {
 public:
  virtual ~ToolProgress() = default;
  virtual void SetRange(int minimum, int maximum) = 0;
  virtual void SetPosition(int position) = 0;
};

}  // namespace kw

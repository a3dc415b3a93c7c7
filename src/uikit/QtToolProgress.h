// The progress bar of a status window as the tool wait sees it.
#pragma once

#include <QPointer>
#include <QProgressBar>

#include "tools/ToolProgress.h"

namespace kw {

class QtToolProgress : public ToolProgress {
 public:
  explicit QtToolProgress(QProgressBar* bar) : bar_(bar) {}
  void SetRange(int minimum, int maximum) override {
    if (bar_) bar_->setRange(minimum, maximum);
  }
  void SetPosition(int position) override {
    if (bar_) bar_->setValue(position);
  }

 private:
  QPointer<QProgressBar> bar_;
};

}  // namespace kw

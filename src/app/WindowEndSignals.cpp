#include "app/WindowEndSignals.h"

#include <QSocketNotifier>

namespace kw {

WindowEndSignals::WindowEndSignals(std::function<void()> endWindow, QObject* parent)
    : QObject(parent) {
  if (ends_.ReadableOnSignal() < 0) return;  // no pipe: the signals keep their default
  notifier_ = std::make_unique<QSocketNotifier>(ends_.ReadableOnSignal(), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this,
          [this, endWindow = std::move(endWindow)] {
            ends_.Drain();
            endWindow();
          });
}

WindowEndSignals::~WindowEndSignals() = default;

}  // namespace kw

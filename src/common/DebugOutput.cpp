#include "common/DebugOutput.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace kw {
namespace {

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}
DebugSink& Sink() {
  static DebugSink sink = [] {
    DebugSink initial;
    if (std::getenv("KILNWORKS_DEBUG"))
      initial = [](std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
      };
    return initial;
  }();
  return sink;
}
std::atomic<bool>& Enabled() {
  static std::atomic<bool> enabled{static_cast<bool>(Sink())};
  return enabled;
}

}  // namespace

void SetDebugSink(DebugSink sink) {
  std::lock_guard lock(SinkMutex());
  Sink() = std::move(sink);
  Enabled() = static_cast<bool>(Sink());
}

bool DebugOutputEnabled() {
  return Enabled();
}

void DebugOutput(std::string_view line) {
  if (!Enabled()) return;
  // The sink runs with this mutex held, so it must not call SetDebugSink or DebugOutput itself.
  std::lock_guard lock(SinkMutex());
  if (Sink()) Sink()(line);
}

}  // namespace kw

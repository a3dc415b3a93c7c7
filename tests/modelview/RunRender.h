// Runs `kilnworks render`/`thumbnail` for the tests. Those commands load Mesa's driver with
// dlopen, and LeakSanitizer of gcc 12 at times crashes at exit scanning the thread storage of
// such a library ("Tracer caught signal 11"), so the child runs without leak detection (the
// address and undefined-behaviour checks stay on); other builds are unaffected.
#pragma once

#include <string>
#include <vector>

#include "support/RunKilnworks.h"

namespace kw::test {

inline CommandRun RunRender(const std::vector<std::string>& args, const std::string& configHome) {
  return RunKilnworks(args, configHome, {{"ASAN_OPTIONS", "detect_leaks=0"}});
}

}  // namespace kw::test

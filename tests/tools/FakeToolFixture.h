// A fixture for tests that run our fake SDK tools: a scratch folder, the record file in it, and a
// clean set of the fake tools' environment variables.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "support/ProcessWatch.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"
#include "support/fake-tools/FakeToolRecord.h"

namespace kw::test {

class FakeToolFixture : public testing::Test {
 protected:
  void SetUp() override {
    if (FakeToolsDir().empty()) GTEST_SKIP() << "KW_FAKE_TOOLS is not set: run through ctest";
    setenv("KW_FAKE_RECORD", RecordPath().c_str(), 1);
    unsetenv("KW_FAKE_SCRIPT");
    unsetenv("KW_FAKE_OUTPUT_FILE");
    unsetenv("KW_FAKE_NO_STDIN");
    unsetenv("KW_FAKE_PIDS");
    unsetenv("KW_FAKE_WRITE_NOTHING");
  }

  std::string Tool(const std::string& name) const { return FakeToolsDir() + "/" + name; }
  std::string RecordPath() const { return temp.File("record.txt"); }
  std::vector<FakeToolRun> Runs() const { return ReadFakeToolRecord(RecordPath()); }
  // The tool prints exactly these bytes (and then what KW_FAKE_SCRIPT adds).
  void PrintExactly(const std::string& bytes) {
    setenv("KW_FAKE_OUTPUT_FILE", temp.Write("output.bin", bytes).c_str(), 1);
  }
  void Script(const std::string& script) { setenv("KW_FAKE_SCRIPT", script.c_str(), 1); }

  TempDir temp;
  RecordingPrompts prompts;
};

}  // namespace kw::test

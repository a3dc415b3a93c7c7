// Reads back what our fake SDK tools recorded (format in FakeTool.h): one FakeToolRun per run,
// in the order the runs happened.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace kw::test {

struct FakeToolRun {
  std::string tool;
  std::string cwd;
  std::vector<std::string> args;
  std::string stdinBytes;
  std::vector<std::string> written;
};

inline std::string UnescapeFakeRecord(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    if (c == 'n')
      out += '\n';
    else if (c == 'r')
      out += '\r';
    else if (c == 't')
      out += '\t';
    else if (c == 'x' && i + 2 < text.size()) {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else
      out += c;
  }
  return out;
}

inline std::vector<FakeToolRun> ReadFakeToolRecord(const std::string& path) {
  std::vector<FakeToolRun> runs;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  FakeToolRun run;
  while (std::getline(in, line)) {
    size_t space = line.find(' ');
    std::string key = line.substr(0, space);
    std::string value =
        space == std::string::npos ? std::string() : UnescapeFakeRecord(line.substr(space + 1));
    if (key == "tool")
      run.tool = value;
    else if (key == "cwd")
      run.cwd = value;
    else if (key == "arg")
      run.args.push_back(value);
    else if (key == "stdin")
      run.stdinBytes = value;
    else if (key == "wrote")
      run.written.push_back(value);
    else if (key == "end") {
      runs.push_back(run);
      run = FakeToolRun();
    }
  }
  return runs;
}

// The fake tools' folder from the test environment, empty when it is not set.
inline std::string FakeToolsDir() {
  const char* dir = std::getenv("KW_FAKE_TOOLS");
  return dir ? std::string(dir) : std::string();
}

}  // namespace kw::test

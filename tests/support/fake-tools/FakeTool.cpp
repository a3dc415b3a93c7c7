// The fake SDK tool's main: reads its standard input, does the tool's work, prints the
// configured output and appends the record of the run.
#include "FakeTool.h"
#include "FakeToolRecord.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#ifndef KW_FAKE_TOOL_NAME
#error "KW_FAKE_TOOL_NAME names the tool this build plays"
#endif

namespace kw::fake {

std::string Escape(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (c < 0x20 || c > 0x7e) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A write may take only part of the bytes, so the loop drops what was accepted and sends the rest.
// An interrupted call is repeated; any other error ends the output without a report.
void Print(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

namespace {
bool g_quiet = false;  // KW_FAKE_OUTPUT_FILE gives the whole standard output
}  // namespace

void PrintLine(std::string_view line) {
  if (g_quiet) return;
  Print(1, line);
  Print(1, "\r\n");
}

bool WriteOutputFile(Run& run, const std::string& path, std::string_view bytes) {
  // A run that fails the way real tools do without a word: it writes nothing.
  if (std::getenv("KW_FAKE_WRITE_NOTHING")) return false;
  std::error_code ec;
  std::filesystem::path p(path);
  // An error stays in ec unread: when the folder is missing, the stream below fails to open,
  // remains failed through write, and the test after it reports that.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    PrintLine("ERROR: can't write " + path);
    return false;
  }
  run.written.push_back(path);
  return true;
}

// *ok is taken right after opening, so an empty file gives true with an empty string, while a file
// that can't be opened gives false with an empty string.
std::string ReadFileBytes(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  *ok = static_cast<bool>(in);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string ForwardSlashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string ToLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

namespace {

std::string ReadAllStdin() {
  std::string bytes;
  char chunk[4096];
  for (;;) {
    ssize_t n = ::read(0, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  return bytes;
}

// Splits at semicolons but copies an escape pair whole, leaving it for UnescapeFakeRecord to
// resolve later. "out:a\;b;exit:2" gives the steps "out:a\;b" and "exit:2".
std::vector<std::string> SplitSteps(std::string_view script) {
  // Starts with one empty step so that back() is valid from the first character.
  std::vector<std::string> steps(1);
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '\\' && i + 1 < script.size()) {
      steps.back() += script[i];
      steps.back() += script[++i];
    } else if (script[i] == ';') {
      steps.emplace_back();
    } else {
      steps.back() += script[i];
    }
  }
  return steps;
}

// With KW_FAKE_PIDS set, every process of a run appends "<role> <pid>" there as it starts, so
// that tests can count runs and look for processes left behind.
void NotePid(const char* role, pid_t pid = ::getpid()) {
  const char* path = std::getenv("KW_FAKE_PIDS");
  if (!path) return;
  std::ofstream out(path, std::ios::app);
  out << role << " " << pid << "\n";
}

// A child that sleeps with the tool's output still open, as a tool's helper process would. The
// parent notes the child before it goes on, so that a test that stops the tool on its next line
// finds the child in the list even when the child has not run yet.
void SpawnSleepingChild(long milliseconds) {
  pid_t child = ::fork();
  if (child != 0) {
    if (child > 0) NotePid("child", child);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  ::_exit(0);
}

// Runs KW_FAKE_SCRIPT; returns the exit code it asks for (0 by default).
int RunScript(const char* script) {
  int exitCode = 0;
  if (!script) return exitCode;
  for (const std::string& step : SplitSteps(script)) {
    size_t colon = step.find(':');
    // Without a colon the whole step is the verb and rest is empty. Empty steps and unknown verbs
    // match no branch and do nothing.
    std::string verb = step.substr(0, colon);
    std::string rest = colon == std::string::npos ? std::string() : step.substr(colon + 1);
    if (verb == "out") {
      Print(1, test::UnescapeFakeRecord(std::string(rest)));
    } else if (verb == "err") {
      Print(2, test::UnescapeFakeRecord(std::string(rest)));
    } else if (verb == "repeat") {
      // rest still holds count and text: "repeat:3:ab" arrives as "3:ab" and prints "ababab". Only
      // the first colon splits, so the text may contain more.
      size_t second = rest.find(':');
      long count = std::strtol(rest.substr(0, second).c_str(), nullptr, 10);
      std::string text = second == std::string::npos
                             ? std::string()
                             : test::UnescapeFakeRecord(std::string(rest.substr(second + 1)));
      std::string block;
      for (long i = 0; i < count; ++i) block += text;
      Print(1, block);
    } else if (verb == "sleep") {
      std::this_thread::sleep_for(
          std::chrono::milliseconds(std::strtol(rest.c_str(), nullptr, 10)));
    } else if (verb == "exit") {
      // Only notes the code; later steps still run, and the last exit step wins.
      exitCode = static_cast<int>(std::strtol(rest.c_str(), nullptr, 10));
    } else if (verb == "spawn") {
      SpawnSleepingChild(std::strtol(rest.c_str(), nullptr, 10));
    }
  }
  return exitCode;
}

// The link in /proc/self/exe gives the executable's full path whatever the current directory is;
// argv0 serves only when it can't be read.
std::string RecordPath(const char* argv0) {
  if (const char* named = std::getenv("KW_FAKE_RECORD")) return named;
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = argv0;
  return self.string() + ".record";
}

void AppendRecord(const std::string& path, const Run& run) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  std::error_code ec;
  out << "tool " << Escape(run.toolName) << "\n";
  out << "cwd " << Escape(std::filesystem::current_path(ec).string()) << "\n";
  for (const std::string& arg : run.args) out << "arg " << Escape(arg) << "\n";
  out << "stdin " << Escape(run.stdinBytes) << "\n";
  for (const std::string& file : run.written) out << "wrote " << Escape(file) << "\n";
  // ReadFakeToolRecord adds a run to its result only on this line, so it must close each block.
  out << "end\n";
}

}  // namespace
}  // namespace kw::fake

int main(int argc, char** argv) {
  using namespace kw::fake;
  Run run;
  run.toolName = KW_FAKE_TOOL_NAME;
  run.args.assign(argv + 1, argv + argc);
  NotePid("tool");
  // Reads until the end of input, so a caller that keeps the pipe open holds the run here unless
  // the variable is set.
  if (!std::getenv("KW_FAKE_NO_STDIN")) run.stdinBytes = ReadAllStdin();

  if (const char* outputFile = std::getenv("KW_FAKE_OUTPUT_FILE")) {
    bool ok = false;
    Print(1, ReadFileBytes(outputFile, &ok));
    // From here the tool's progress and error lines are dropped; script steps call Print directly
    // and still appear.
    g_quiet = true;
  } else {
    PrintLine(run.toolName + " (fake) with " + std::to_string(run.args.size()) + " arguments");
  }
  if (run.toolName == "studiomdl.exe")
    RunStudiomdl(run);
  else if (run.toolName == "vtex.exe")
    RunVtex(run);
  else if (run.toolName == "vtf2tga.exe")
    RunVtf2Tga(run);

  int exitCode = RunScript(std::getenv("KW_FAKE_SCRIPT"));
  // A run killed during a sleep step leaves no record, since this comes after the script.
  AppendRecord(RecordPath(argv[0]), run);
  return exitCode;
}

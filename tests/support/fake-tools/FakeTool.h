// The shared part of our fake SDK tools (studiomdl.exe, vtex.exe, vtf2tga.exe): recording a run,
// printing the configured output, writing small files.
//
// Record. Each run appends one block to the file named by KW_FAKE_RECORD, else to
// "<tool>.record" beside the executable. A block is lines of "<key> <escaped value>":
//   tool <file name of the tool>
//   cwd <current directory>
//   arg <argument>            one line per argument after the program name, in order
//   stdin <bytes>             everything read from standard input until its end
//   wrote <path>              one line per file the tool wrote
//   end
// Values are escaped: "\\" for a backslash, "\n", "\r", "\t", and "\xHH" for any other byte
// below 0x20 or above 0x7e. FakeToolRecord.h reads it back.
//
// Output. KW_FAKE_OUTPUT_FILE names a file whose bytes are printed to standard output in place of
// the tool's default and progress lines. KW_FAKE_SCRIPT is a list of steps separated by ";", run
// after that:
//   out:TEXT     TEXT to standard output      err:TEXT    TEXT to standard error
//   repeat:N:TEXT  TEXT N times to standard output (long outputs)
//   sleep:MS     pause                         exit:CODE   exit code of the run
//   spawn:MS     fork a child that sleeps MS with the output still open
// TEXT takes the same escapes as the record (and "\;" for a semicolon). Every write goes to the
// file descriptor at once, so the order of the two channels is the order of the steps.
// KW_FAKE_NO_STDIN set: standard input is not read at all. KW_FAKE_PIDS names a file that gets a
// line "tool <pid>" as each run starts and "child <pid>" for each spawned child.
// KW_FAKE_WRITE_NOTHING set: the tool writes none of its output files. KW_FAKE_LOWER_CASE_MDL
// set: studiomdl writes the .mdl and .vvd lower-cased, the .vtx as named. KW_FAKE_FRAMES=N:
// vtf2tga writes N numbered frames as for an animated texture.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kw::fake {

struct Run {
  std::string toolName;
  std::vector<std::string> args;  // without the program name
  std::vector<std::string> written;
  std::string stdinBytes;
};

std::string Escape(std::string_view bytes);

// Writes bytes to standard output or standard error at once.
void Print(int fd, std::string_view bytes);
// line + "\r\n" on standard output; silent when KW_FAKE_OUTPUT_FILE gives the output.
void PrintLine(std::string_view line);

// Writes a file, creating its folders; records it in run.written. False (and a printed error)
// when it cannot be written.
bool WriteOutputFile(Run& run, const std::string& path, std::string_view bytes);

std::string ReadFileBytes(const std::string& path, bool* ok);
std::string ForwardSlashes(std::string path);
std::string ToLower(std::string text);

// The tools' own work (one file each).
void RunStudiomdl(Run& run);
void RunVtex(Run& run);
void RunVtf2Tga(Run& run);

}  // namespace kw::fake

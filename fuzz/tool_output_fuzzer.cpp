// Fuzz target: FormatToolOutput on arbitrary tool output. The first byte picks the column rule
// and the length of the leading text, the second the length of the command line; the rest is
// what the tool printed.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "tools/FormatToolOutput.h"

namespace {

using kw::fuzz::Require;

int WriteSeeds(const std::string& folder) {
  const std::string longLine = "WARNING: " + std::string(30, 'x') +
                               " this line is longer than eighty columns so it is " +
                               "broken at the first blank after column 80 and goes on\r\n";
  const std::string outputs[] = {
      "qdir:    \"c:\\sdk\\models\\\"\r\ngamedir: \"c:\\game\\\"\r\nCompleted \"crate.qc\"\r\n",
      "line one\nline two\rthree\r\r\n" + longLine + longLine,
      std::string("binary\0zero\r", 12),
      "vtex: Error! Couldn't open materialsrc/x.tga\r\n",
  };
  int count = 0;
  for (const std::string& output : outputs) {
    for (int rule : {0, 1}) {
      std::string seed;
      seed.push_back(static_cast<char>(rule | (9 << 1)));  // nine bytes of leading text
      seed.push_back(20);                                  // twenty of command line
      seed += "leading: studiomdl.exe -game \"c:\\g\" \"crate.qc\"";
      seed += output;
      kw::fuzz::WriteSeed(folder, "output" + std::to_string(count++), seed);
    }
  }
  return count;
}

}  // namespace

KW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const bool resetColumn = data[0] & 1;
  const std::string_view leading = rest.substr(0, std::min<size_t>(data[0] >> 1, rest.size()));
  rest.remove_prefix(leading.size());
  const std::string_view command = rest.substr(0, std::min<size_t>(data[1], rest.size()));
  rest.remove_prefix(command.size());

  const std::string text = kw::FormatToolOutput(leading, command, rest, resetColumn);
  const std::string head = std::string(leading) + std::string(command) + "\r\n";
  Require(text.compare(0, head.size(), head) == 0, "the text starts with the command line");
  // Each output byte gives at most itself plus an inserted "\r\n" (a carriage return: "\r\n").
  Require(text.size() <= head.size() + 3 * rest.size(), "the text stays in proportion");
  return 0;
}

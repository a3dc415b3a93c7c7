// ReadSmdSummary: streams a file (or bytes) through the line reader into the summary parser.
#include "smdtools/BlockSource.h"
#include "smdtools/SmdLineReader.h"
#include "smdtools/SmdSummary.h"
#include "smdtools/SmdSummaryParser.h"

namespace kw {
namespace {

bool ReadAll(BlockSource& source, SmdSummary& summary) {
  SmdLineReader lines(source);
  SmdSummaryParser parser(summary);
  std::string_view line;
  while (lines.Next(line))
    if (!parser.Feed(line)) return false;
  // A read error ends the lines like the end of the file does.
  return true;
}

}  // namespace

bool ReadSmdSummary(std::FILE* file, SmdSummary& summary) {
  BlockSource source(file);
  return ReadAll(source, summary);
}

bool ReadSmdSummaryFromText(std::string_view bytes, SmdSummary& summary, size_t blockSize) {
  BlockSource source(bytes, blockSize);
  return ReadAll(source, summary);
}

}  // namespace kw

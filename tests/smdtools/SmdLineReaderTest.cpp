// SmdLineReader against the plain statement of its rules: the whole text with every carriage
// return + line feed made one line feed, then cut into reads of at most 499 bytes that end at a
// line feed, each read's text cut at a NUL. Pairs that fall on a block edge or at the 499th byte,
// lone carriage returns and NULs are where a reader over blocks of the file's own bytes can go
// wrong; every text is read with several block sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "smdtools/BlockSource.h"
#include "smdtools/SmdLineReader.h"

namespace kw {
namespace {

constexpr size_t kMax = SmdLineReader::kMaxLine;

std::vector<std::string> ReferenceReads(std::string_view bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text.push_back(bytes[i]);
  }
  std::vector<std::string> reads;
  for (size_t pos = 0; pos < text.size();) {
    size_t length = std::min(kMax, text.size() - pos);
    const size_t feed = text.find('\n', pos);
    if (feed != std::string::npos && feed - pos < length) length = feed - pos + 1;
    std::string read = text.substr(pos, length);
    pos += length;
    reads.push_back(read.substr(0, read.find('\0')));
  }
  return reads;
}

std::vector<std::string> ReaderReads(std::string_view bytes, size_t blockSize) {
  BlockSource source(bytes, blockSize);
  SmdLineReader reader(source);
  std::vector<std::string> reads;
  std::string_view line;
  while (reader.Next(line)) reads.emplace_back(line);
  return reads;
}

void ExpectReadsAsReference(const std::string& bytes, const std::string& label) {
  const std::vector<std::string> expected = ReferenceReads(bytes);
  for (size_t block : {size_t{1}, size_t{2}, size_t{7}, size_t{499}, size_t{500}, size_t{501},
                       BlockSource::kDefaultBlock})
    EXPECT_EQ(ReaderReads(bytes, block), expected) << label << ", blocks of " << block;
}

std::string Padded(size_t length, char fill = 'x') {
  return std::string(length, fill);
}

TEST(SmdLineReader, EdgeCasesReadAsTheRulesSay) {
  const struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"pairs and feeds", "version 1\r\nnodes\nend\r\n"},
      {"no final line end", "a\r\nlast"},
      {"lone returns stay", "a\rb\r\r\nc\r"},
      {"a return alone at the end", "\r"},
      {"pair ends a 499-byte read", Padded(498) + "\r\nnext\r\n"},
      {"pair one past a read", Padded(499) + "\r\nnext\r\n"},
      {"feed ends a 499-byte read", Padded(498) + "\nnext\n"},
      {"feed one past a read", Padded(499) + "\nnext\n"},
      {"return as the 499th byte, no feed", Padded(498) + "\r" + Padded(10) + "\n"},
      {"long line with a pair", Padded(1200) + "\r\n" + Padded(3) + "\r\n"},
      {"NUL in a line", std::string("ab\0cd\r\nef\r\n", 11)},
      {"NUL right before a pair", std::string("ab\0\r\n\0\r\n", 8)},
      {"only pairs", "\r\n\r\n\r\n"},
  };
  for (const auto& c : cases) ExpectReadsAsReference(c.bytes, c.label);
}

// Texts of line feeds, returns, NULs and letters, with long runs so that reads split lines.
TEST(SmdLineReader, RandomTextsReadAsTheRulesSay) {
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const size_t pieces = next() % 40;
    for (size_t p = 0; p < pieces; ++p) {
      switch (next() % 6) {
        case 0:
          bytes += "\r\n";
          break;
        case 1:
          bytes += '\n';
          break;
        case 2:
          bytes += '\r';
          break;
        case 3:
          bytes += '\0';
          break;
        default:
          bytes += Padded(next() % 700, static_cast<char>('a' + next() % 26));
          break;
      }
    }
    ExpectReadsAsReference(bytes, "round " + std::to_string(round));
  }
}

}  // namespace
}  // namespace kw

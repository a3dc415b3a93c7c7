// The checksums against published vectors (RFC 1321 for MD5, the CRC-32 check value), whole
// and fed in pieces.
#include <gtest/gtest.h>

#include <string>

#include "archives/Checksums.h"
#include "archives/writer/TestArchiveWriter.h"

namespace kw {
namespace {

using test::BytesOf;

struct Vector {
  std::string input;
  const char* md5;
};

TEST(Checksums, Md5GivesTheRfcVectorsWholeAndInPieces) {
  const Vector vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Vector& v : vectors) {
    EXPECT_EQ(HexOf(Md5Of(BytesOf(v.input))), v.md5) << v.input;
    Md5 pieces;
    for (size_t i = 0; i < v.input.size(); i += 7) pieces.Add(BytesOf(v.input.substr(i, 7)));
    EXPECT_EQ(HexOf(pieces.Finish()), v.md5) << v.input;
  }
}

TEST(Checksums, Crc32GivesTheCheckValueWholeAndInPieces) {
  const std::string check = "123456789";
  EXPECT_EQ(Crc32Of(BytesOf(check)), 0xcbf43926u);
  EXPECT_EQ(Crc32Of(BytesOf("")), 0u);
  Crc32 pieces;
  pieces.Add(BytesOf(check.substr(0, 4)));
  pieces.Add(BytesOf(check.substr(4)));
  EXPECT_EQ(pieces.Value(), 0xcbf43926u);
}

}  // namespace
}  // namespace kw

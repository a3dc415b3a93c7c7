// Encoding is libsquish's: its cluster fit gives a better PSNR than a range fit for the same bits.
// Decoding is ours: the engine (and so vtf2tga) widens the 5:6:5 end points by a shift (31 reads
// 248), where libsquish repeats the high bits (31 reads 255), seven levels apart; and libsquish
// 1.15 reads plain BC4/BC5 blocks to wrong levels. ATI1N and ATI2N are one or two channels, each
// a block like DXT5's alpha.
#include "textures/DxtCodec.h"

#include <squish.h>

#include <algorithm>
#include <cstring>

namespace kw::vtf {

namespace {

int SquishFlags(ImageFormat format) {
  switch (format) {
    case ImageFormat::DXT1:
    case ImageFormat::DXT1_ONEBITALPHA:
      return squish::kDxt1;
    case ImageFormat::DXT3:
      return squish::kDxt3;
    case ImageFormat::DXT5:
      return squish::kDxt5;
    case ImageFormat::ATI1N:
      return squish::kBc4;
    case ImageFormat::ATI2N:
      return squish::kBc5;
    default:
      return 0;
  }
}

// One 8-byte single-channel block into 16 levels, row by row.
void DecodeChannelBlock(const uint8_t* block, uint8_t (&levels)[16]) {
  int a0 = block[0];
  int a1 = block[1];
  int palette[8] = {a0, a1};
  if (a0 > a1) {
    for (int i = 1; i < 7; ++i) palette[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
  } else {
    for (int i = 1; i < 5; ++i) palette[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
    palette[6] = 0;
    palette[7] = 255;
  }
  uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= uint64_t{block[2 + i]} << (8 * i);
  for (int i = 0; i < 16; ++i) levels[i] = static_cast<uint8_t>(palette[(bits >> (3 * i)) & 7]);
}

// ATI1N: one channel shown as grey; ATI2N: two, as red and green.
void DecodeChannelBlocks(ImageFormat format, const uint8_t* blocks, uint32_t width, uint32_t height,
                         uint8_t* rgba) {
  const bool two = format == ImageFormat::ATI2N;
  const uint32_t blockBytes = two ? 16 : 8;
  const uint32_t blocksWide = (width + 3) / 4;
  for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
    for (uint32_t bx = 0; bx < blocksWide; ++bx) {
      const uint8_t* block = blocks + (uint64_t{by} * blocksWide + bx) * blockBytes;
      uint8_t first[16];
      uint8_t second[16] = {};
      DecodeChannelBlock(block, first);
      if (two) DecodeChannelBlock(block + 8, second);
      for (uint32_t i = 0; i < 16; ++i) {
        uint32_t x = bx * 4 + i % 4;
        uint32_t y = by * 4 + i / 4;
        if (x >= width || y >= height) continue;
        uint8_t* p = rgba + (uint64_t{y} * width + x) * 4;
        p[0] = first[i];
        p[1] = two ? second[i] : first[i];
        p[2] = two ? 0 : first[i];
        p[3] = 255;
      }
    }
  }
}

struct Colour {
  int r, g, b, a;
};

// The four colours of a DXT colour block; three and a transparent black when the first end
// point is not above the second (only DXT1 uses that mode).
void ColourPalette(const uint8_t* block, bool threeColourMode, Colour (&palette)[4]) {
  uint32_t c0 = block[0] | (uint32_t{block[1]} << 8);
  uint32_t c1 = block[2] | (uint32_t{block[3]} << 8);
  auto widen = [](uint32_t c) {
    return Colour{static_cast<int>((c >> 11) << 3), static_cast<int>(((c >> 5) & 63) << 2),
                  static_cast<int>((c & 31) << 3), 255};
  };
  palette[0] = widen(c0);
  palette[1] = widen(c1);
  const Colour& a = palette[0];
  const Colour& b = palette[1];
  if (c0 > c1 || !threeColourMode) {
    palette[2] = {(2 * a.r + b.r) / 3, (2 * a.g + b.g) / 3, (2 * a.b + b.b) / 3, 255};
    palette[3] = {(a.r + 2 * b.r) / 3, (a.g + 2 * b.g) / 3, (a.b + 2 * b.b) / 3, 255};
  } else {
    palette[2] = {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, 255};
    palette[3] = {0, 0, 0, 0};
  }
}

// One DXT1/3/5 block into a 4x4 RGBA tile (64 bytes, row by row).
void DecodeDxtBlock(ImageFormat format, const uint8_t* block, uint8_t (&tile)[64]) {
  bool dxt1 = format == ImageFormat::DXT1 || format == ImageFormat::DXT1_ONEBITALPHA;
  const uint8_t* colour = dxt1 ? block : block + 8;
  Colour palette[4];
  ColourPalette(colour, true, palette);
  uint32_t indices = colour[4] | (uint32_t{colour[5]} << 8) | (uint32_t{colour[6]} << 16) |
                     (uint32_t{colour[7]} << 24);
  uint8_t alpha[16];
  if (format == ImageFormat::DXT5) DecodeChannelBlock(block, alpha);
  for (int i = 0; i < 16; ++i) {
    const Colour& c = palette[(indices >> (2 * i)) & 3];
    uint8_t* p = tile + i * 4;
    p[0] = static_cast<uint8_t>(c.r);
    p[1] = static_cast<uint8_t>(c.g);
    p[2] = static_cast<uint8_t>(c.b);
    if (format == ImageFormat::DXT3) {
      uint32_t nibble = (block[i / 2] >> (4 * (i % 2))) & 15;
      p[3] = static_cast<uint8_t>(nibble * 17);
    } else {
      p[3] = format == ImageFormat::DXT5 ? alpha[i] : static_cast<uint8_t>(c.a);
    }
  }
}

void DecodeDxtBlocks(ImageFormat format, const uint8_t* blocks, uint32_t width, uint32_t height,
                     uint8_t* rgba) {
  const uint32_t blockBytes = format == ImageFormat::DXT3 || format == ImageFormat::DXT5 ? 16 : 8;
  const uint32_t blocksWide = (width + 3) / 4;
  for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
    for (uint32_t bx = 0; bx < blocksWide; ++bx) {
      uint8_t tile[64];
      DecodeDxtBlock(format, blocks + (uint64_t{by} * blocksWide + bx) * blockBytes, tile);
      uint32_t columns = std::min<uint32_t>(4, width - bx * 4);
      for (uint32_t row = 0; row < 4 && by * 4 + row < height; ++row) {
        uint8_t* out = rgba + ((uint64_t{by} * 4 + row) * width + bx * 4) * 4;
        std::memcpy(out, tile + row * 16, columns * 4);
      }
    }
  }
}

uint8_t Stretch(uint8_t level, int top) {
  return static_cast<uint8_t>(std::min(255, (level * 255 + top / 2) / top));
}

}  // namespace

bool IsBlockFormat(ImageFormat format) {
  return SquishFlags(format) != 0;
}

void DecodeBlocks(ImageFormat format, std::span<const uint8_t> blocks, uint32_t width,
                  uint32_t height, uint8_t* rgba) {
  if (format == ImageFormat::ATI1N || format == ImageFormat::ATI2N) {
    DecodeChannelBlocks(format, blocks.data(), width, height, rgba);
  } else {
    DecodeDxtBlocks(format, blocks.data(), width, height, rgba);
  }
}

std::vector<uint8_t> EncodeBlocks(ImageFormat format, const uint8_t* rgba, uint32_t width,
                                  uint32_t height, bool oneBitAlpha, bool fast) {
  int flags = SquishFlags(format) | (fast ? squish::kColourRangeFit : squish::kColourClusterFit);
  const bool dxt1 = format == ImageFormat::DXT1 || format == ImageFormat::DXT1_ONEBITALPHA;
  const uint32_t blockBytes = dxt1 ? 8 : 16;
  const uint32_t blocksWide = (width + 3) / 4;
  const uint32_t blocksHigh = (height + 3) / 4;
  std::vector<uint8_t> blocks(uint64_t{blocksWide} * blocksHigh * blockBytes);
  // Block by block through squish's one-block call: its whole-image call runs an OpenMP team of
  // its own, which the writer's threads would multiply (half the time went to its spinning).
  for (uint32_t by = 0; by < blocksHigh; ++by) {
    for (uint32_t bx = 0; bx < blocksWide; ++bx) {
      uint8_t tile[64] = {};
      int mask = 0;
      for (uint32_t i = 0; i < 16; ++i) {
        uint32_t x = bx * 4 + i % 4;
        uint32_t y = by * 4 + i / 4;
        if (x >= width || y >= height) continue;
        mask |= 1 << i;
        const uint8_t* p = rgba + (uint64_t{y} * width + x) * 4;
        uint8_t* t = tile + i * 4;
        // squish picks end points for a decoder that widens 5 bits to 8 by repeating the high
        // bits (31 reads 255); the engine shifts them (31 reads 248). Colours stretched by
        // 255/248 (green 255/252) make squish's choice land where the engine's decoder puts it.
        t[0] = Stretch(p[0], 248);
        t[1] = Stretch(p[1], 252);
        t[2] = Stretch(p[2], 248);
        // squish keys DXT1's transparent colour on alpha below 128: an opaque one gets none.
        t[3] = dxt1 && !oneBitAlpha ? 255 : p[3];
      }
      squish::CompressMasked(tile, mask,
                             blocks.data() + (uint64_t{by} * blocksWide + bx) * blockBytes, flags);
    }
  }
  return blocks;
}

}  // namespace kw::vtf

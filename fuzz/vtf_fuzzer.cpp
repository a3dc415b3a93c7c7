// Fuzz target: the VTF reader (ReadVtf) on arbitrary bytes, and for a file it accepts, every
// image of every mip level, frame, face and slice decoded to 8-bit RGBA (and to the wide form for
// the HDR formats), the low-res image too. Besides crashes it checks that each decoded image has
// the size of its mip level and that the stored bytes of each image lie inside the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "textures/PixelDecode.h"
#include "textures/VtfBytes.h"
#include "textures/VtfReader.h"

namespace {

using kw::fuzz::Require;

// Decoding is bounded by the file's own size, but a run stays quick with small images only.
constexpr uint64_t kMaxPixels = 1 << 18;

int WriteSeeds(const std::string& folder) {
  using kw::test::VtfFileParts;
  int count = 0;
  auto seed = [&](const VtfFileParts& parts) {
    std::vector<uint8_t> bytes = kw::test::MakeVtf(parts);
    kw::fuzz::WriteSeed(
        folder, "vtf" + std::to_string(count++),
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  };
  VtfFileParts old;
  old.minor = 1;
  old.mips = 3;
  old.images.assign((16 + 4 + 1) * 4, 0x40);
  seed(old);
  VtfFileParts cube;
  cube.minor = 4;
  cube.flags = 0x4000;
  cube.format = 13;  // DXT1
  cube.images.assign(8 * 7, 0x5A);
  cube.lowFormat = 13;
  cube.lowWidth = 4;
  cube.lowHeight = 4;
  cube.lowRes.assign(8, 0x11);
  cube.extra = {{0x435243, 2, 1234, {}}, {0x44564B, 0, 0, {'"', 'a', '"'}}};
  seed(cube);
  VtfFileParts hdr;
  hdr.minor = 5;
  hdr.format = 24;  // RGBA16161616F
  hdr.frames = 2;
  hdr.images.assign(4 * 4 * 8 * 2, 0x3C);
  seed(hdr);
  VtfFileParts volume;
  volume.minor = 2;
  volume.depth = 2;
  volume.format = 15;  // DXT5
  volume.images.assign(16 * 2, 0x77);
  seed(volume);
  return count;
}

}  // namespace

KW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kw::vtf;
  kw::Result<VtfTexture> texture = ReadVtf(std::vector<uint8_t>(data, data + size));
  if (!texture) {
    Require(!texture.error().empty(), "a refusal says why");
    return 0;
  }
  const VtfInfo& info = texture->info;
  const uint8_t* begin = texture->bytes.data();
  const uint8_t* end = begin + texture->bytes.size();
  for (uint32_t mip = 0; mip < info.mipCount; ++mip) {
    if (uint64_t{MipWidth(info, mip)} * MipHeight(info, mip) > kMaxPixels) continue;
    for (uint32_t frame = 0; frame < info.frames && frame < 4; ++frame)
      for (uint32_t face = 0; face < info.faces; ++face)
        for (uint32_t slice = 0; slice < MipDepth(info, mip) && slice < 4; ++slice) {
          ImageIndex index{mip, frame, face, slice};
          std::span<const uint8_t> stored = ImageData(*texture, index);
          Require(!stored.empty(), "every image the header counts is in the file");
          Require(stored.data() >= begin && stored.data() + stored.size() <= end,
                  "an image lies inside the file");
          kw::Result<RgbaImage> image = DecodeImage(*texture, index);
          Require(image.ok(), "an image the reader placed decodes");
          Require(image->width == MipWidth(info, mip) && image->height == MipHeight(info, mip) &&
                      image->pixels.size() == uint64_t{image->width} * image->height * 4,
                  "a decoded image has its mip level's size");
          if (FindFormat(info.format)->samples != SampleKind::Unorm8) {
            Require(DecodeWideImage(*texture, index).ok(), "an HDR image decodes wide");
          }
        }
  }
  if (!LowResData(*texture).empty())
    Require(DecodeLowRes(*texture).ok(), "the low-res image decodes");
  return 0;
}

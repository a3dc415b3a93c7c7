// Every texture of the corpus (KILNWORKS_CORPUS) is read and every image decoded; with the real
// vtf2tga (KILNWORKS_SDK), each frame's and face's top mip level is compared with what vtf2tga
// writes for it: equal for the uncompressed formats, within one 8-bit level per channel for
// the block formats (decoders round interpolated colours differently), the same floats for HDR.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "textures/DxtCodec.h"
#include "textures/PixelDecode.h"
#include "textures/VtfReader.h"

namespace kw::vtf {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> CorpusTextures(const std::string& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (entry.is_regular_file() && ext == ".vtf") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The file vtf2tga writes for one frame and face: "out.tga", "out003.tga" for frames, "outrt.tga"
// ... "outsph.tga" for faces; HDR formats as ".pfm".
std::string ToolOutputName(const VtfInfo& info, const std::string& stem, uint32_t frame,
                           uint32_t face) {
  static const char* const kFaces[] = {"rt", "lf", "bk", "ft", "up", "dn", "sph"};
  std::string name = stem;
  if (info.frames > 1) {
    char number[16];
    std::snprintf(number, sizeof number, "%03u", frame);
    name += number;
  }
  if (info.faces > 1) name += kFaces[face];
  bool hdr = FindFormat(info.format)->samples != SampleKind::Unorm8;
  return name + (hdr ? ".pfm" : ".tga");
}

// An empty string when the picture matches; else what differs first.
std::string CompareEightBit(const RgbaImage& ours, const std::string& path, int tolerance) {
  FIBITMAP* bitmap = FreeImage_Load(FIF_TARGA, path.c_str(), 0);
  if (!bitmap) return "vtf2tga wrote no readable " + path;
  std::string fault;
  unsigned bpp = FreeImage_GetBPP(bitmap);
  if (FreeImage_GetWidth(bitmap) != ours.width || FreeImage_GetHeight(bitmap) != ours.height ||
      (bpp != 24 && bpp != 32)) {
    fault = "size or depth differs";
  }
  unsigned step = bpp / 8;
  for (uint32_t y = 0; fault.empty() && y < ours.height; ++y) {
    const BYTE* line = FreeImage_GetScanLine(bitmap, static_cast<int>(ours.height - 1 - y));
    for (uint32_t x = 0; fault.empty() && x < ours.width; ++x) {
      const uint8_t* p = ours.pixels.data() + (uint64_t{y} * ours.width + x) * 4;
      int theirs[4] = {line[x * step + FI_RGBA_RED], line[x * step + FI_RGBA_GREEN],
                       line[x * step + FI_RGBA_BLUE], step == 4 ? line[x * step + 3] : p[3]};
      for (int c = 0; c < 4; ++c) {
        if (std::abs(theirs[c] - p[c]) > tolerance) {
          fault = "pixel " + std::to_string(x) + "," + std::to_string(y) + " channel " +
                  std::to_string(c) + ": ours " + std::to_string(p[c]) + ", vtf2tga " +
                  std::to_string(theirs[c]);
          break;
        }
      }
    }
  }
  FreeImage_Unload(bitmap);
  return fault;
}

// vtf2tga's float map: "PF", the size, the scale, then RGB floats from the bottom row up.
std::string CompareFloat(const WideImage& ours, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string header =
      "PF\n" + std::to_string(ours.width) + " " + std::to_string(ours.height) + "\n-1.000000\n";
  size_t need = header.size() + size_t{ours.width} * ours.height * 12;
  if (bytes.size() != need || bytes.compare(0, header.size(), header) != 0) {
    return "vtf2tga's " + path + " is not the float map of the image's size";
  }
  for (uint32_t y = 0; y < ours.height; ++y) {
    for (uint32_t x = 0; x < ours.width; ++x) {
      float theirs[3];
      size_t row = ours.height - 1 - y;
      std::memcpy(theirs, bytes.data() + header.size() + (row * ours.width + x) * 12, 12);
      const float* p = ours.real.data() + (uint64_t{y} * ours.width + x) * 4;
      if (std::memcmp(theirs, p, 12) != 0) {
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs: ours " +
               std::to_string(p[0]) + ", vtf2tga " + std::to_string(theirs[0]);
      }
    }
  }
  return {};
}

// Every image of every mip level decodes; the reason of the first that does not.
std::string DecodeEverything(const VtfTexture& texture) {
  const VtfInfo& info = texture.info;
  for (uint32_t mip = 0; mip < info.mipCount; ++mip)
    for (uint32_t frame = 0; frame < info.frames; ++frame)
      for (uint32_t face = 0; face < info.faces; ++face)
        for (uint32_t slice = 0; slice < MipDepth(info, mip); ++slice) {
          Result<RgbaImage> image = DecodeImage(texture, {mip, frame, face, slice});
          if (!image) return image.error();
        }
  if (info.lowResFormat != ImageFormat::None && info.lowResWidth > 0) {
    if (Result<RgbaImage> low = DecodeLowRes(texture); !low) return low.error();
  }
  return {};
}

constexpr const char* kToolCannot = "vtf2tga cannot convert this format";

std::string CompareWithTool(const VtfTexture& texture, const std::string& file,
                            const std::string& sdk, const std::string& folder) {
  // vtf2tga adds ".vtf" to a name that does not end in a lower-case one, and cuts a name at the
  // first dot of its folder: it is given a copy of a plain name.
  fs::create_directories(folder);
  std::string copy = folder + "/in.vtf";
  fs::copy_file(file, copy);
  std::string stem = folder + "/out";
  int status = test::RunProgram(sdk + "/vtf2tga.exe", {"-i", copy, "-o", stem}, folder + "/log");
  if (status != 0) {
    std::ifstream log(folder + "/log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // vtf2tga cannot convert some formats (DXT3 among them) and says so: nothing to compare.
    if (text.find("Error converting from") != std::string::npos) return kToolCannot;
    return "vtf2tga ended with " + std::to_string(status);
  }
  const VtfInfo& info = texture.info;
  int tolerance = IsBlockFormat(info.format) ? 1 : 0;
  for (uint32_t frame = 0; frame < info.frames; ++frame) {
    for (uint32_t face = 0; face < info.faces; ++face) {
      std::string written = ToolOutputName(info, stem, frame, face);
      std::string fault;
      if (FindFormat(info.format)->samples == SampleKind::Unorm8) {
        fault = CompareEightBit(*DecodeImage(texture, {0, frame, face, 0}), written, tolerance);
      } else {
        fault = CompareFloat(*DecodeWideImage(texture, {0, frame, face, 0}), written);
      }
      if (!fault.empty()) {
        return "frame " + std::to_string(frame) + " face " + std::to_string(face) + ": " + fault;
      }
    }
  }
  return {};
}

TEST(CorpusTextures, EveryTextureDecodesAsVtf2tgaWritesIt) {
  const char* corpus = std::getenv("KILNWORKS_CORPUS");
  if (!corpus || !*corpus) {
    GTEST_SKIP() << "KILNWORKS_CORPUS is not set: the corpus of real textures is needed";
  }
  const char* sdkVariable = std::getenv("KILNWORKS_SDK");
  std::string sdk = sdkVariable ? sdkVariable : "";
  std::vector<std::string> files = CorpusTextures(corpus);
  ASSERT_FALSE(files.empty()) << "no .vtf under " << corpus;
  FreeImage_Initialise(FALSE);
  test::TempDir dir;
  std::atomic<size_t> next{0};
  std::atomic<size_t> compared{0};
  std::atomic<size_t> toolCannot{0};
  std::mutex faultsLock;
  std::vector<std::string> faults;
  auto work = [&] {
    for (size_t i = next++; i < files.size(); i = next++) {
      Result<VtfTexture> texture = ReadVtfFile(files[i]);
      std::string fault = texture ? DecodeEverything(*texture) : texture.error();
      if (fault.empty() && !sdk.empty()) {
        fault = CompareWithTool(*texture, files[i], sdk, dir.File(std::to_string(i)));
        if (fault == kToolCannot) {
          fault.clear();
          ++toolCannot;
        } else {
          ++compared;
        }
      }
      if (!fault.empty()) {
        std::lock_guard<std::mutex> hold(faultsLock);
        faults.push_back(files[i] + ": " + fault);
      }
    }
  };
  std::vector<std::thread> workers;
  for (int t = 0; t < 6; ++t) workers.emplace_back(work);
  for (std::thread& t : workers) t.join();
  std::sort(faults.begin(), faults.end());
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
  std::printf(
      "%zu textures decoded, %zu compared with vtf2tga (%zu it cannot convert), %zu "
      "faults\n",
      files.size(), compared.load(), toolCannot.load(), faults.size());
  EXPECT_LE(toolCannot.load(), files.size() / 100) << "vtf2tga refused more than a few";
  if (sdk.empty()) {
    GTEST_SKIP() << "KILNWORKS_SDK is not set: decoded only, not compared with the real vtf2tga";
  }
}

}  // namespace
}  // namespace kw::vtf

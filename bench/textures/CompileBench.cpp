// Compile speed and quality: the built-in compiler against vtex.exe under wine (KILNWORKS_SDK,
// KILNWORKS_GAME) on the same TGAs. The TGAs are real pictures: the top levels of the first
// uncompressed textures of the corpus (KILNWORKS_CORPUS; a picture that was DXT already would
// favour any encoder that finds its blocks again) of 256 to 1024 pixels a side, written as
// 24-bit TGAs (32-bit where they have alpha). Each image is compiled by both in turn, the order
// alternating; the PSNR of each result's top level (decoded as the engine does) against the TGA is
// summed. Prints the times, their ratio (goal: built-in at least 5x faster) and the mean PSNRs.
// `texture_compile_bench [N]` takes N images (default 24).
#include <FreeImage.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "materials/BuiltInVtex.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "textures/PixelDecode.h"
#include "textures/VtfReader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool SaveTga(const kw::vtf::RgbaImage& image, bool alpha, const std::string& path) {
  FIBITMAP* bitmap = FreeImage_Allocate(static_cast<int>(image.width),
                                        static_cast<int>(image.height), alpha ? 32 : 24);
  if (!bitmap) return false;
  const unsigned step = alpha ? 4 : 3;
  for (uint32_t y = 0; y < image.height; ++y) {
    BYTE* line = FreeImage_GetScanLine(bitmap, static_cast<int>(image.height - 1 - y));
    for (uint32_t x = 0; x < image.width; ++x, line += step) {
      const uint8_t* p = image.pixels.data() + (uint64_t{y} * image.width + x) * 4;
      line[FI_RGBA_RED] = p[0];
      line[FI_RGBA_GREEN] = p[1];
      line[FI_RGBA_BLUE] = p[2];
      if (alpha) line[FI_RGBA_ALPHA] = p[3];
    }
  }
  bool saved = FreeImage_Save(FIF_TARGA, bitmap, path.c_str(), TARGA_DEFAULT) != FALSE;
  FreeImage_Unload(bitmap);
  return saved;
}

double Psnr(const kw::vtf::RgbaImage& a, const std::string& vtfPath, bool alpha) {
  kw::Result<kw::vtf::VtfTexture> texture = kw::vtf::ReadVtfFile(vtfPath);
  if (!texture) return 0;
  kw::Result<kw::vtf::RgbaImage> b = kw::vtf::DecodeImage(*texture, {});
  if (!b || b->pixels.size() != a.pixels.size()) return 0;
  double squares = 0;
  size_t n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    if (!alpha && i % 4 == 3) continue;
    double d = a.pixels[i] - b->pixels[i];
    squares += d * d;
    ++n;
  }
  return squares == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(n) / squares);
}

}  // namespace

int main(int argc, char** argv) {
  const char* corpus = std::getenv("KILNWORKS_CORPUS");
  const char* sdk = std::getenv("KILNWORKS_SDK");
  const char* realGame = std::getenv("KILNWORKS_GAME");
  if (!corpus || !sdk || !realGame) {
    std::printf("KILNWORKS_CORPUS, KILNWORKS_SDK and KILNWORKS_GAME are needed\n");
    return 0;
  }
  size_t wanted = argc > 1 ? static_cast<size_t>(std::atoi(argv[1])) : 24;
  FreeImage_Initialise(FALSE);
  kw::test::TempDir dir;
  std::string game = dir.File("game");
  fs::create_directories(game + "/materialsrc/bench");
  fs::copy_file(std::string(realGame) + "/gameinfo.txt", game + "/gameinfo.txt");

  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (entry.is_regular_file() && entry.path().extension() == ".vtf")
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  struct Source {
    std::string tga;
    kw::vtf::RgbaImage pixels;
    bool alpha;
  };
  std::vector<Source> sources;
  for (const std::string& file : files) {
    if (sources.size() >= wanted) break;
    kw::Result<kw::vtf::VtfTexture> texture = kw::vtf::ReadVtfFile(file);
    if (!texture || kw::vtf::FindFormat(texture->info.format)->blockBytes != 0 ||
        texture->info.width < 256 || texture->info.width > 1024 || texture->info.height < 256 ||
        texture->info.height > 1024) {
      continue;
    }
    kw::Result<kw::vtf::RgbaImage> top = kw::vtf::DecodeImage(*texture, {});
    if (!top) continue;
    bool alpha = kw::vtf::FindFormat(texture->info.format)->hasAlpha;
    std::string tga = game + "/materialsrc/bench/t" + std::to_string(sources.size()) + ".tga";
    if (!SaveTga(*top, alpha, tga)) continue;
    if (!alpha) {
      for (size_t i = 3; i < top->pixels.size(); i += 4) top->pixels[i] = 255;
    }
    sources.push_back({tga, std::move(*top), alpha});
  }

  double builtIn = 0, vtex = 0, psnrBuiltIn = 0, psnrVtex = 0;
  size_t failed = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    const Source& s = sources[i];
    std::string stem = std::string("t").append(std::to_string(i));
    std::string ours = dir.File("ours/" + stem + ".vtf");
    std::string theirs = game + "/materials/bench/" + stem + ".vtf";
    auto runOurs = [&] {
      std::string log;
      Clock::time_point t = Clock::now();
      if (!kw::CompileTexture(s.tga, ours, log)) ++failed;
      builtIn += std::chrono::duration<double>(Clock::now() - t).count();
    };
    auto runVtex = [&] {
      Clock::time_point t = Clock::now();
      if (kw::test::RunProgram(std::string(sdk) + "/vtex.exe", {"-nopause", s.tga},
                               dir.File("vtex.log")) != 0) {
        ++failed;
      }
      vtex += std::chrono::duration<double>(Clock::now() - t).count();
    };
    if (i % 2 == 0) {
      runOurs();
      runVtex();
    } else {
      runVtex();
      runOurs();
    }
    double a = Psnr(s.pixels, ours, s.alpha), b = Psnr(s.pixels, theirs, s.alpha);
    std::printf("%s %ux%u %s: PSNR built-in %.2f dB, vtex %.2f dB\n", stem.c_str(), s.pixels.width,
                s.pixels.height, s.alpha ? "DXT5" : "DXT1", a, b);
    psnrBuiltIn += a;
    psnrVtex += b;
  }
  double n = static_cast<double>(std::max<size_t>(1, sources.size()));
  std::printf("images: %zu (%zu failed)\n", sources.size(), failed);
  std::printf("built-in: %.2f s, vtex under wine: %.2f s, vtex / built-in: %.1fx (goal >= 5x)\n",
              builtIn, vtex, vtex / builtIn);
  std::printf("mean PSNR: built-in %.2f dB, vtex %.2f dB\n", psnrBuiltIn / n, psnrVtex / n);
  return failed == 0 ? 0 : 1;
}

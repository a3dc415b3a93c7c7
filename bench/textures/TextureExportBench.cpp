// Export speed over the corpus (KILNWORKS_CORPUS): every texture's top mip level, each frame and
// face, to PNG. Three timings per texture, taken in turn (their order alternates from texture to
// texture, so that neither side always runs on a warmer cache):
//   ours  - read the VTF, decode, write the PNGs;
//   raw   - write the same PNGs from pixels decoded beforehand (the writer alone);
//   tool  - vtf2tga.exe under wine on the same file (KILNWORKS_SDK; TGA only, as it writes).
// Prints the sums and the ratios ours/tool (goal <= 1/20) and ours/raw (goal <= 1.5).
// `texture_export_bench [N]` takes the first N textures only.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "textures/PixelDecode.h"
#include "textures/VtfReader.h"
#include "vtfexport/BuiltInExport.h"
#include "vtfexport/PictureFile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<std::string> Textures(const std::string& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (entry.is_regular_file() && ext == ".vtf") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Reads, decodes and writes every top-level image; false when any step fails.
bool ExportOurs(const std::string& file, const std::string& folder) {
  kw::Result<kw::vtf::VtfTexture> texture = kw::vtf::ReadVtfFile(file);
  if (!texture) return false;
  for (const kw::ExportItem& item : kw::ExportItems(texture->info, folder + "/ours.png", 0)) {
    kw::Result<kw::vtf::RgbaImage> image = kw::vtf::DecodeImage(*texture, item.index);
    if (!image) return false;
    if (!kw::WritePicture({&*image, nullptr, true}, item.path)) return false;
  }
  return true;
}

struct Decoded {
  std::vector<kw::vtf::RgbaImage> images;
  std::vector<std::string> paths;
};

Decoded DecodeBeforehand(const std::string& file, const std::string& folder) {
  Decoded d;
  kw::Result<kw::vtf::VtfTexture> texture = kw::vtf::ReadVtfFile(file);
  if (!texture) return d;
  for (const kw::ExportItem& item : kw::ExportItems(texture->info, folder + "/raw.png", 0)) {
    kw::Result<kw::vtf::RgbaImage> image = kw::vtf::DecodeImage(*texture, item.index);
    if (!image) continue;
    d.images.push_back(std::move(*image));
    d.paths.push_back(item.path);
  }
  return d;
}

void WriteRaw(const Decoded& d) {
  for (size_t i = 0; i < d.images.size(); ++i) {
    (void)kw::WritePicture({&d.images[i], nullptr, true}, d.paths[i]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* corpus = std::getenv("KILNWORKS_CORPUS");
  if (!corpus || !*corpus) {
    std::printf("KILNWORKS_CORPUS is not set: no textures to export\n");
    return 0;
  }
  const char* sdkVariable = std::getenv("KILNWORKS_SDK");
  std::string sdk = sdkVariable ? sdkVariable : "";
  std::vector<std::string> files = Textures(corpus);
  if (argc > 1) files.resize(std::min(files.size(), static_cast<size_t>(std::atoi(argv[1]))));
  kw::test::TempDir dir;
  double ours = 0, raw = 0, tool = 0;
  size_t failed = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    std::string folder = dir.File(std::to_string(i));
    fs::create_directories(folder);
    fs::copy_file(files[i], folder + "/in.vtf");
    Decoded decoded = DecodeBeforehand(files[i], folder);
    auto runOurs = [&] {
      Clock::time_point t = Clock::now();
      if (!ExportOurs(files[i], folder)) ++failed;
      ours += Seconds(t);
    };
    auto runRaw = [&] {
      Clock::time_point t = Clock::now();
      WriteRaw(decoded);
      raw += Seconds(t);
    };
    auto runTool = [&] {
      if (sdk.empty()) return;
      Clock::time_point t = Clock::now();
      kw::test::RunProgram(sdk + "/vtf2tga.exe", {"-i", folder + "/in.vtf", "-o", folder + "/tool"},
                           folder + "/log");
      tool += Seconds(t);
    };
    if (i % 2 == 0) {
      runOurs();
      runRaw();
      runTool();
    } else {
      runTool();
      runRaw();
      runOurs();
    }
    fs::remove_all(folder);
  }
  std::printf("textures: %zu (%zu failed)\n", files.size(), failed);
  std::printf("built-in export to PNG: %.2f s\n", ours);
  std::printf("PNGs written from raw pixels: %.2f s\n", raw);
  std::printf("built-in / raw: %.3f (goal <= 1.5)\n", raw > 0 ? ours / raw : 0.0);
  if (sdk.empty()) {
    std::printf("KILNWORKS_SDK is not set: vtf2tga not timed\n");
  } else {
    std::printf("vtf2tga under wine: %.2f s\n", tool);
    std::printf("built-in / vtf2tga: %.4f = 1/%.1f (goal <= 1/20)\n", ours / tool, tool / ours);
  }
  return failed == 0 ? 0 : 1;
}

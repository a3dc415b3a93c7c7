// The built-in compile of one material row.
#include "materials/BuiltInVtex.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "common/Format.h"
#include "common/Paths.h"
#include "common/ReplacingFile.h"
#include "materials/FreeImageSupport.h"
#include "materials/VtexOptions.h"
#include "textures/Crc32.h"
#include "textures/MipChain.h"
#include "textures/VtfFlags.h"
#include "textures/VtfWriter.h"
#include "tools/WrittenFiles.h"

namespace kw {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The TGA's pixels, top row first; an error names the file.
Result<vtf::RgbaImage> LoadTga(const std::string& path) {
  image::Bitmap loaded = image::Load(FIF_TARGA, path);
  if (!loaded) {
    std::string why = image::TakeFreeImageMessage();
    return Fail(ErrorKind::Unreadable,
                "Cannot read the TGA " + path + (why.empty() ? "" : ": " + why));
  }
  image::Bitmap rgba(FreeImage_ConvertTo32Bits(loaded.get()));
  if (!rgba) return Fail(ErrorKind::Unreadable, "Cannot read the pixels of " + path);
  vtf::RgbaImage image;
  image.width = FreeImage_GetWidth(rgba.get());
  image.height = FreeImage_GetHeight(rgba.get());
  image.pixels.resize(uint64_t{image.width} * image.height * 4);
  for (uint32_t y = 0; y < image.height; ++y) {
    const BYTE* line = FreeImage_GetScanLine(rgba.get(), static_cast<int>(image.height - 1 - y));
    uint8_t* out = image.pixels.data() + uint64_t{y} * image.width * 4;
    for (uint32_t x = 0; x < image.width; ++x, line += 4, out += 4) {
      out[0] = line[FI_RGBA_RED];
      out[1] = line[FI_RGBA_GREEN];
      out[2] = line[FI_RGBA_BLUE];
      out[3] = line[FI_RGBA_ALPHA];
    }
  }
  return image;
}

uint32_t CrcOf(const std::string& bytes, uint32_t crc) {
  return vtf::Crc32({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, crc);
}

bool HasAlpha(const std::vector<vtf::RgbaImage>& frames) {
  for (const vtf::RgbaImage& f : frames) {
    for (size_t i = 3; i < f.pixels.size(); i += 4) {
      if (f.pixels[i] != 255) return true;
    }
  }
  return false;
}

// The TGAs of the texture: the frames the options name, else the TGA itself.
std::vector<std::string> FrameFiles(const std::string& tgaPath, const VtexOptions& options) {
  if (!options.startFrame || !options.endFrame || *options.endFrame < *options.startFrame) {
    return {tgaPath};
  }
  std::string stem(StripExtension(tgaPath));
  std::vector<std::string> files;
  for (uint32_t f = *options.startFrame; f <= *options.endFrame && files.size() < 0xFFFF; ++f) {
    files.push_back(StrPrintf("%s%03u.tga", stem.c_str(), f));
  }
  return files;
}

Status WriteFileWhole(const std::string& path, const void* data, size_t size) {
  Result<ReplacingFile> file = ReplacingFile::Create(path);
  if (!file) return file.failure();
  bool written = std::fwrite(data, 1, size, file->File()) == size;
  return file->Commit(written);
}

}  // namespace

Status CompileTexture(const std::string& tgaPath, const std::string& vtfPath, std::string& log) {
  std::string txtPath = std::string(StripExtension(tgaPath)) + ".txt";
  std::optional<std::string> txt;
  if (std::optional<std::string> found = FindFileIgnoringCase(txtPath)) txt = ReadWhole(*found);
  VtexOptions options = ParseVtexOptions(txt.value_or(""));
  log += txt ? "config file " + std::string(FileNamePart(txtPath)) + "\r\n"
             : "no config file for " + std::string(FileNamePart(tgaPath)) + "\r\n";
  for (const std::string& unused : options.unused) {
    log += "The built-in compiler does not use the option " + unused + "\r\n";
  }
  // The CRC resource covers the options and every frame's file, as vtex figures it.
  uint32_t crc = txt ? CrcOf(*txt, 0) : 0;
  std::vector<vtf::RgbaImage> frames;
  for (const std::string& file : FrameFiles(tgaPath, options)) {
    std::optional<std::string> bytes = ReadWhole(file);
    if (!bytes) return Fail(ErrorKind::NotFound, "Cannot open " + file);
    crc = CrcOf(*bytes, crc);
    Result<vtf::RgbaImage> image = LoadTga(file);
    if (!image) return image.failure();
    frames.push_back(std::move(*image));
  }
  if (options.normalMap) {
    for (vtf::RgbaImage& frame : frames) vtf::NormalizeNormals(frame);
  }
  const bool alpha = HasAlpha(frames);
  vtf::VtfWriteSettings settings;
  settings.flags = options.flags | (alpha ? vtf::flags::kEightBitAlpha : 0u);
  settings.format = options.noCompress
                        ? (alpha ? vtf::ImageFormat::BGRA8888 : vtf::ImageFormat::BGR888)
                        : (alpha ? vtf::ImageFormat::DXT5 : vtf::ImageFormat::DXT1);
  settings.bumpScale = options.bumpScale;
  settings.crc = crc;
  settings.mipKind = options.normalMap ? vtf::MipKind::Normal : vtf::MipKind::Colour;
  Result<std::vector<uint8_t>> bytes = vtf::WriteVtf(frames, settings);
  if (!bytes) return Fail(bytes.kind(), tgaPath + ": " + bytes.error());
  std::error_code ec;
  fs::create_directories(fs::path(vtfPath).parent_path(), ec);
  if (Status written = WriteFileWhole(vtfPath, bytes->data(), bytes->size()); !written) {
    return written;
  }
  log += StrPrintf("Wrote %s (%s %ux%u, %zu frame%s, %u mip levels)\r\n", vtfPath.c_str(),
                   std::string(vtf::FormatName(settings.format)).c_str(), frames.front().width,
                   frames.front().height, frames.size(), frames.size() == 1 ? "" : "s",
                   vtf::FullMipCount(frames.front().width, frames.front().height));
  return Ok();
}

std::pair<std::string, VmtParams> MaterialOfCommand(const ToolCommand& command) {
  const std::vector<std::string>& args = command.arguments();
  std::string shader;
  VmtParams params;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-shader" && i + 1 < args.size()) {
      shader = args[++i];
    } else if (args[i] == "-vmtparam" && i + 2 < args.size()) {
      params.emplace_back(args[i + 1], args[i + 2]);
      i += 2;
    }
  }
  return {shader, params};
}

std::string MaterialText(const std::string& shader, const std::string& baseTexture,
                         const VmtParams& params) {
  std::string text = "\"" + shader + "\"\r\n{\r\n\t\"$baseTexture\" \"" + baseTexture + "\"\r\n";
  for (const auto& [key, value] : params) text += "\t\"" + key + "\" \"" + value + "\"\r\n";
  return text + "}\r\n";
}

std::string CompiledTexturePath(const std::string& gameDirectory, const VtexJob& job) {
  VtexJobImages images;
  images.base = std::string(FileNamePart(job.baseImage));
  return JoinPath(JoinPath(gameDirectory, "materials"), ExpectedTextures(job, images).front()) +
         ".vtf";
}

JobVerdict RunBuiltInVtexJob(const VtexJob& job, const VtexTool& tool, JobControl& control) {
  std::string log;
  VtexJobImages images = ConvertMaterialImages(
      control.JobPrompts(), job, tool.gameDirectory + job.materialSourceFolder, log, tool.limits);
  if (images.base.empty()) {
    control.Output(log);
    return JobVerdict::Failure(job.baseImage + " could not be converted; nothing was compiled");
  }
  const std::string materials = JoinPath(tool.gameDirectory, "materials");
  std::vector<std::string> expected = ExpectedTextures(job, images);
  std::vector<std::string> tgas = {images.base};
  for (const std::string& companion : CompanionTgas(job, images)) tgas.push_back(companion);
  for (size_t i = 0; i < tgas.size() && i < expected.size(); ++i) {
    if (control.StopRequested()) {
      control.Output(log);
      return JobVerdict::Stop("the material compile was stopped");
    }
    Status made = CompileTexture(tgas[i], JoinPath(materials, expected[i]) + ".vtf", log);
    if (!made) {
      control.Output(log + "ERROR: " + made.error() + "\r\n");
      return JobVerdict::Failure(made.error());
    }
  }
  ToolCommand command("vtex");
  AddVtexArguments(command, job, images);
  auto [shader, params] = MaterialOfCommand(command);
  if (!shader.empty()) {
    const std::string vmt = JoinPath(materials, expected.front()) + ".vmt";
    std::optional<std::string> existing = FindFileIgnoringCase(vmt);
    if (existing && job.options.replaceVmt) {
      log += "Replacing " + *existing + "\r\n";
      existing.reset();
    }
    if (existing) {
      log += "Keeping the material " + *existing + "\r\n";
    } else {
      std::string text = MaterialText(shader, expected.front(), params);
      if (Status written = WriteFileWhole(vmt, text.data(), text.size()); !written) {
        control.Output(log + "ERROR: " + written.error() + "\r\n");
        return JobVerdict::Failure(written.error());
      }
      log += "Creating vmt file: materials/" + expected.front() + "\r\n";
    }
  }
  control.Output(log);
  std::string made = "Compiled materials/" + expected.front() + ".vtf";
  if (expected.size() > 1) {
    made += StrPrintf(" and %d more texture%s", static_cast<int>(expected.size() - 1),
                      expected.size() == 2 ? "" : "s");
  }
  return JobVerdict::Success(made);
}

}  // namespace kw

// Decoding is cheap next to writing the pictures, so the images are done one after the other.
#include "vtfexport/BuiltInExport.h"

#include <optional>

#include "common/Format.h"
#include "textures/PixelDecode.h"
#include "textures/VtfReader.h"
#include "vtfexport/MaterialTexture.h"
#include "vtfexport/PictureFile.h"
#include "vtfexport/VtfExport.h"
#include "vtfexport/VtfFacts.h"

namespace kw {

namespace {

std::string Suffix(const vtf::VtfInfo& info, const vtf::ImageIndex& index, uint32_t depth) {
  std::string suffix;
  if (info.frames > 1) suffix += StrPrintf("_f%02u", index.frame);
  if (info.faces > 1) suffix += StrPrintf("_face%u", index.face);
  if (depth > 1) suffix += StrPrintf("_z%02u", index.slice);
  return suffix;
}

Status WriteOne(const vtf::VtfTexture& texture, const ExportItem& item) {
  Result<vtf::RgbaImage> rgba = vtf::DecodeImage(texture, item.index);
  if (!rgba) return rgba.failure();
  const vtf::FormatInfo* format = vtf::FindFormat(texture.info.format);
  PictureData picture{&*rgba, nullptr, format->hasAlpha};
  std::optional<vtf::WideImage> wide;
  if (format->samples != vtf::SampleKind::Unorm8) {
    if (Result<vtf::WideImage> decoded = vtf::DecodeWideImage(texture, item.index)) {
      wide = std::move(*decoded);
      picture.wide = &*wide;
    }
  }
  return WritePicture(picture, item.path);
}

}  // namespace

std::vector<ExportItem> ExportItems(const vtf::VtfInfo& info, const std::string& outputPath,
                                    uint32_t mip) {
  std::optional<OutputName> name = SplitOutputName(outputPath);
  std::string base = name ? name->base.substr(0, name->base.size() - 1) : outputPath;
  std::string extension = name ? "." + name->extension : "";
  uint32_t depth = vtf::MipDepth(info, mip);
  std::vector<ExportItem> items;
  for (uint32_t frame = 0; frame < info.frames; ++frame) {
    for (uint32_t face = 0; face < info.faces; ++face) {
      for (uint32_t slice = 0; slice < depth; ++slice) {
        vtf::ImageIndex index{mip, frame, face, slice};
        items.push_back({index, base + Suffix(info, index, depth) + extension});
      }
    }
  }
  return items;
}

JobWork BuiltInExportWork(BuiltInExportRequest request) {
  return [request = std::move(request)](JobControl& control) {
    if (!SplitOutputName(request.outputPath)) {
      return JobVerdict::Failure("The output file " + request.outputPath +
                                 " has no extension: name it with the format wanted, for "
                                 "example .tga or .png");
    }
    Result<std::string> vtfPath = VtfOfInput(request.inputPath);
    if (!vtfPath) return JobVerdict::Failure(vtfPath.error());
    if (*vtfPath != request.inputPath)
      control.Output("Texture of the material: " + *vtfPath + "\n");
    Result<vtf::VtfTexture> texture = vtf::ReadVtfFile(*vtfPath);
    if (!texture) return JobVerdict::Failure(texture.error());
    for (const std::string& line : VtfFactLines(texture->info)) control.Output(line + "\n");
    if (request.mip >= texture->info.mipCount) {
      return JobVerdict::Failure(StrPrintf("The texture has no mip level %u (it has %u)",
                                           request.mip, texture->info.mipCount));
    }
    std::vector<ExportItem> items = ExportItems(texture->info, request.outputPath, request.mip);
    for (const ExportItem& item : items) {
      if (control.StopRequested()) return JobVerdict::Stop();
      if (Status written = WriteOne(*texture, item); !written) {
        return JobVerdict::Failure(written.error());
      }
      control.Output("Wrote " + item.path + "\n");
    }
    if (items.size() == 1) return JobVerdict::Success("Exported " + items.front().path);
    return JobVerdict::Success(StrPrintf("Exported %zu images: %s to %s", items.size(),
                                         items.front().path.c_str(), items.back().path.c_str()));
  };
}

}  // namespace kw

// The built-in material compiler: what vtex does for a material row, without vtex. The same
// conversions into the game's materialsrc tree and the same ".txt" options beside each TGA; each
// TGA becomes a VTF under <game>/materials (DXT1 when opaque, DXT5 with alpha, BGR888 or
// BGRA8888 with "nocompress"; the whole mip chain, the low-res image, the reflectivity and the
// CRC, version 7.4, as vtex writes them) and the base texture gets its .vmt as vtex makes it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/JobControl.h"
#include "common/Result.h"
#include "materials/VtexJob.h"

namespace kw {

// One texture: the TGA, or the frames "<stem>000.tga"... its ".txt" names by startframe and
// endframe, into the VTF at vtfPath (written whole or not at all). Adds a line for what it wrote
// or why it could not.
Status CompileTexture(const std::string& tgaPath, const std::string& vtfPath, std::string& log);

using VmtParams = std::vector<std::pair<std::string, std::string>>;

// The shader and the parameters a vtex command line gives the material ("-shader X",
// "-vmtparam $key value").
std::pair<std::string, VmtParams> MaterialOfCommand(const ToolCommand& command);

// The material vtex writes: the shader, "$baseTexture" with the texture's name under materials,
// then the parameters in order, CRLF line ends.
std::string MaterialText(const std::string& shader, const std::string& baseTexture,
                         const VmtParams& params);

// Where a row's base texture is compiled to: <game>/materials/<folder>/<image's stem>.vtf.
std::string CompiledTexturePath(const std::string& gameDirectory, const VtexJob& job);

// A row on the job's worker, as RunVtexJob runs it with vtex: the conversions, each texture
// compiled, the material written (an existing one is kept unless the row replaces it).
JobVerdict RunBuiltInVtexJob(const VtexJob& job, const VtexTool& tool, JobControl& control);

}  // namespace kw

// A material (.vmt) names its texture by $basetexture, relative to the game's materials folder:
// the VTF an export of the material reads.
#pragma once

#include <string>
#include <string_view>

#include "common/Result.h"

namespace kw {

// The value of $basetexture in the text of a .vmt (any letter case, quoted or bare, `//`
// comments skipped); NotFound when there is none.
Result<std::string> BaseTextureOf(std::string_view vmtText);

// The .vtf a path names: itself, or for a .vmt the file of its $basetexture, looked for under
// the materials folder the .vmt lies in, then beside the .vmt. A missing one is NotFound with
// the places looked at.
Result<std::string> VtfOfInput(const std::string& inputPath);

}  // namespace kw

// The "flexcontroller" lines and one "%name = expression" line per flex rule (with a "localvar"
// line first for a rule whose flex has no frame and no controller of its name).
#pragma once

#include "common/Result.h"
#include "common/TextWriter.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/flex/FlexTables.h"

namespace kw {

Status WriteFlexControllers(DecompileContext& context, TextWriter& qc, const FlexTables& tables);

}  // namespace kw

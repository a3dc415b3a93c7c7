// Header flags and boxes back as the QC commands the compiler sets them from.
#include "common/Format.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/qc/QcRigging.h"
#include "decompiler/qc/QcSections.h"

namespace kw::qc {
namespace {

// Header flags the compiler sets from a command of their own (other bits it works out itself:
// generated hit boxes, cube maps, bump maps, shadow levels, converted flexes...).
constexpr struct {
  int32_t flag;
  const char* command;
} kFlagCommands[] = {
    {0x4, "$opaque"},           {0x8, "$mostlyopaque"},         {0x10, "$staticprop"},
    {0x200, "$obsolete"},       {0x800, "$noforcedfade"},       {0x1000, "$forcephonemecrossfade"},
    {0x10000, "$ambientboost"}, {0x20000, "$donotcastshadows"}, {0x40000, "$casttextureshadows"},
};
constexpr int32_t kFlagConstantDirectionalLight = 0x2000;

bool IsZero(const float* v) {
  for (int i = 0; i < 6; ++i)
    if (v[i] != 0.0f) return false;
  return true;
}

void WriteBox(TextWriter& qc, const char* command, const float* v) {
  if (IsZero(v)) return;
  qc.Printf("%s %f %f %f %f %f %f\n", command, Num(v[0]), Num(v[1]), Num(v[2]), Num(v[3]),
            Num(v[4]), Num(v[5]));
}

}  // namespace

void WriteModelFlags(DecompileContext& context, TextWriter& qc) {
  const StudioHeader& h = context.model.Header();
  std::string text;
  for (const auto& f : kFlagCommands)
    if (h.flags & f.flag) text += std::string(f.command) + "\n";
  // The compiler stores the dot as (byte)(value x 255): the middle of the byte's interval
  // comes back as the same byte.
  if (h.flags & kFlagConstantDirectionalLight)
    text += StrPrintf("$constantdirectionallight %f\n",
                      (static_cast<double>(h.constDirectionalLightDot) + 0.5) / 255.0);
  qc.Write(text);
}

void WriteModelBoxes(DecompileContext& context, TextWriter& qc) {
  // The header keeps the hull box (from "$bbox", else the first sequence's bounds) and then
  // the view box (from "$cbox", else zero). Both are written as stored: the compiler copies a
  // stated box unchanged, where it would otherwise work it out from rebuilt bounds.
  const float* boxes = context.model.Header().hullAndViewBounds;
  WriteBox(qc, "$bbox", boxes);
  WriteBox(qc, "$cbox", boxes + 6);
}

}  // namespace kw::qc

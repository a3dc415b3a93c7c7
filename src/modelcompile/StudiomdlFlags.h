// StudiomdlFlags: the optional studiomdl switches of a model compile, one bit each, in the order
// their arguments stand on the command line (between the game folder and the QC file).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kw {

enum StudiomdlFlag : int32_t {
  kStudiomdlFullCollide = 0x001,
  kStudiomdlCheckLengths = 0x002,
  kStudiomdlPrintBones = 0x004,
  kStudiomdlPerf = 0x008,
  kStudiomdlPrintGraph = 0x010,
  kStudiomdlDefineBones = 0x020,
  kStudiomdlReverseNormals = 0x040,  // stored, no switch
  kStudiomdlTagNormals = 0x080,      // stored, no switch
  kStudiomdlFlipTriangles = 0x100,
  kStudiomdlDumpHitBoxes = 0x200,
  kStudiomdlNoPerforce = 0x400,  // no source control: spares every log studiomdl's P4 warning
};

struct StudiomdlSwitch {
  int32_t bit;
  std::string_view caption;   // the options dialog's check box
  std::string_view argument;  // appended to the command line; empty: none
};

inline constexpr std::array<StudiomdlSwitch, 11> kStudiomdlSwitches = {{
    {kStudiomdlFullCollide, "FullCollide", " -fullcollide"},
    {kStudiomdlCheckLengths, "Check Lengths", " -checklengths"},
    {kStudiomdlPrintBones, "Print Bones", " -printbones"},
    {kStudiomdlPerf, "Perf", " -perf"},
    {kStudiomdlPrintGraph, "Print Graph", " -printgraph"},
    {kStudiomdlDefineBones, "Define Bones", " -definebone"},
    {kStudiomdlReverseNormals, "Reverse Normals", ""},
    {kStudiomdlTagNormals, "Tag Normals", ""},
    {kStudiomdlFlipTriangles, "Flip Triangles", " -f"},
    {kStudiomdlDumpHitBoxes, "Dump Hit Boxes", " -h"},
    {kStudiomdlNoPerforce, "No Perforce", " -nop4"},
}};

inline constexpr int32_t kAllStudiomdlFlags = 0x7ff;

// The options dialog's OK: the eleven bits become exactly the ticked ones; any other bit of the
// stored value stays as it was.
inline constexpr int32_t ReplaceStudiomdlFlags(int32_t stored, int32_t ticked) {
  return (stored & ~kAllStudiomdlFlags) | (ticked & kAllStudiomdlFlags);
}

}  // namespace kw

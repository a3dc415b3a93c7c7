// Fake vtf2tga.exe: "-nopause -i <in.vtf> -o <out>". Writes a real 4x2 uncompressed 24-bit TGA
// when the input exists, where the real tool does: the output's extension, whatever its letter
// case, is replaced by a lower-case ".tga" ("-o x.TGA" and "-o x" both write "x.tga").
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FakeTool.h"

namespace kw::fake {
namespace {

constexpr int kWidth = 4;
constexpr int kHeight = 2;

std::string SmallTga() {
  std::string tga(18, '\0');
  tga[2] = 2;  // uncompressed true-colour
  tga[12] = static_cast<char>(kWidth);
  tga[14] = static_cast<char>(kHeight);
  tga[16] = 24;    // bits per pixel
  tga[17] = 0x20;  // first row at the top
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      tga.push_back(static_cast<char>(x * 60));   // blue
      tga.push_back(static_cast<char>(y * 200));  // green
      tga.push_back(static_cast<char>(255));      // red
    }
  return tga;
}

}  // namespace

void RunVtf2Tga(Run& run) {
  std::string input;
  std::string output;
  for (size_t i = 0; i + 1 < run.args.size(); ++i) {
    if (run.args[i] == "-i")
      input = run.args[++i];
    else if (run.args[i] == "-o")
      output = run.args[++i];
  }
  if (input.empty() || output.empty()) {
    PrintLine("Usage: vtf2tga -i <input vtf> -o <output tga>");
    return;
  }
  bool ok = false;
  ReadFileBytes(ForwardSlashes(input), &ok);
  if (!ok) {
    PrintLine("Error: can't open " + input);
    return;
  }
  std::string path = ForwardSlashes(output);
  size_t dot = path.rfind('.');
  if (dot != std::string::npos && path.find('/', dot) == std::string::npos) path.resize(dot);
  // KW_FAKE_FRAMES=N: an animated texture, written as the real tool does, one numbered TGA a
  // frame ("x000.tga", "x001.tga", ...).
  const char* frames = std::getenv("KW_FAKE_FRAMES");
  if (!frames) {
    if (WriteOutputFile(run, path + ".tga", SmallTga())) PrintLine("Wrote " + path + ".tga");
    return;
  }
  for (long frame = 0; frame < std::strtol(frames, nullptr, 10); ++frame) {
    char number[24];
    std::snprintf(number, sizeof number, "%03ld", frame);
    if (WriteOutputFile(run, path + number + ".tga", SmallTga()))
      PrintLine("Wrote " + path + number + ".tga");
  }
}

}  // namespace kw::fake

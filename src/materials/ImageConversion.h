// Image conversion for the material compile and the VTF export: any image FreeImage reads becomes
// a TGA with power-of-two sides (optionally with another image's grey values as its alpha), and a
// TGA becomes the format a file name asks for. Each step appends its line to the caller's log;
// failures are told through the Prompts port under the title "TGA Error".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kw {

class Prompts;

// Returns the path of the TGA to use: destinationFolder + "/" + the TGA name of the source, or the
// source itself when it already is that file (compared without regard to letter case or slash
// kind; read and written under the real names). Empty when no TGA could be made.
std::string ConvertToTga(Prompts& prompts, std::string_view source,
                         std::string_view destinationFolder, std::string& log);

// The same, with alphaSource read as grey values into the TGA's alpha channel (only an image with
// an alpha channel takes it). An empty alphaSource converts without replacement.
std::string ConvertToTgaWithAlpha(Prompts& prompts, std::string_view source,
                                  std::string_view alphaSource, std::string_view destinationFolder,
                                  std::string& log);

// Writes the TGA in the format named by the destination's file name. False without a word when
// that format is TGA itself; false after the "TGA Error" box when it cannot be written.
bool ConvertFromTga(Prompts& prompts, std::string_view tgaPath, std::string_view destination,
                    std::string& log);

// The power-of-two rule: 0 counts as a power of two; any other side is raised to the next power
// of two above it (300 -> 512, 513 -> 1024).
bool IsPowerOfTwo(uint32_t side);
uint32_t PowerOfTwoSide(uint32_t side);

// The file name of the path with the text after its last "." replaced by "tga" ("wood.JPG" ->
// "wood.tga"); a name without "." gets ".tga" added.
std::string TgaNameOf(std::string_view path);

}  // namespace kw

// Image conversion for the material compile and the VTF export: any image FreeImage reads becomes
// a TGA with power-of-two sides that vtex takes (24-bit, or 32-bit with alpha, optionally another
// image's grey values as that alpha), and a TGA becomes the format a file name asks for. Each
// step appends its line to the caller's log; failures are told through the Prompts port under
// the title "TGA Error".
#pragma once

#include <string>
#include <string_view>

#include "materials/ImageSize.h"

namespace kw {

class Prompts;

// Returns the path of the TGA to use: destinationFolder + "/" + the TGA name of the source, or the
// source itself when it already is that file (the same name without regard to letter case or
// slash kind, or the same file under another name); the source is never written over.
//
// Empty when no TGA could be made. The log then ends with a line starting "ERROR: " that says
// why (unreadable image, too large for the limits, folder not creatable, ...), and the person
// has been told: a caller must not hand an empty path on to vtex.
//
// The image's kind comes from its content, its file name only where FreeImage cannot tell. Its
// header is read first and an image whose texture would pass limits.maxPixels is refused before
// a pixel is decoded. A missing destination folder inside a game's materialsrc tree is created,
// with its parents, in the game folder (the part before "materialsrc"), and the log says so.
std::string ConvertToTga(Prompts& prompts, std::string_view source,
                         std::string_view destinationFolder, std::string& log,
                         const ImageLimits& limits = {});

// The same, with alphaSource read as grey values into the TGA's alpha channel; the TGA is then
// 32-bit whatever the source was. An empty alphaSource converts without replacement; one that
// cannot be read fails the conversion, since a texture with an opaque alpha where a mask was
// asked for would glow or show through all over.
std::string ConvertToTgaWithAlpha(Prompts& prompts, std::string_view source,
                                  std::string_view alphaSource, std::string_view destinationFolder,
                                  std::string& log, const ImageLimits& limits = {});

// Writes the TGA in the format named by the destination's file name. False without a word when
// that format is TGA itself; false after the "TGA Error" box when it cannot be written.
bool ConvertFromTga(Prompts& prompts, std::string_view tgaPath, std::string_view destination,
                    std::string& log);

// The file name of the path with the text after its last "." replaced by "tga" ("wood.JPG" ->
// "wood.tga"); a name without "." gets ".tga" added.
std::string TgaNameOf(std::string_view path);

}  // namespace kw

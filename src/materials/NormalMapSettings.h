// The settings file vtex reads beside a TGA: "<name>.txt" in the TGA's folder. For a normal map
// it must hold "normal 1", or vtex compiles the map as a colour texture (no normal-map flag, sRGB
// mipmaps) and the lighting of the material comes out wrong.
#pragma once

#include <string>
#include <string_view>

namespace kw {

// The settings file's path: the TGA's path with ".txt" in place of its extension.
std::string VtexSettingsFileOf(std::string_view tgaPath);

// Writes "normal 1" into the settings file of the normal map's TGA unless one exists already
// (under any letter case, as vtex under wine would find it): a file the person wrote keeps its
// own settings. Logs what it did; false, with an "ERROR: " line, when the file cannot be written.
// An empty TGA path (a failed conversion) does nothing and gives false.
bool WriteNormalMapSettings(std::string_view normalTgaPath, std::string& log);

}  // namespace kw

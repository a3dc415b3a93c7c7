// The writing side of the TGA conversion: whether the destination is the source under another
// name, the output folder, and a save that never writes through what is already at the name.
#pragma once

#include <FreeImage.h>

#include <string>
#include <string_view>

#include "common/Result.h"

namespace kw {

// True when the two paths name one file: the same text without regard to letter case, slash
// kind or doubled separators (as a Windows file system would see them), or, when both exist,
// the same file under other names (a symlinked game folder, "./", "..", a hard link).
bool SameImageFile(std::string_view a, std::string_view b);

// Makes sure the folder exists. A missing folder of a game's materialsrc tree is created with its
// parents when the game folder (the part before "materialsrc") exists, so that an unset game
// folder never makes a tree at the root; logs "Creating folder <folder>". Any other folder must
// exist already.
Status EnsureOutputFolder(const std::string& folder, std::string& log);

// Saves the image in the format into a temporary file beside the destination and renames it over
// the name; false when the save or the rename fails, and then the name keeps what it held.
bool SaveImageReplacing(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, const std::string& destination);

// Saves the image as TGA into a temporary file beside the destination and renames it over the
// name: a failed save leaves what was there, and a link at the name is replaced, not followed.
Status SaveTgaReplacing(FIBITMAP* bitmap, const std::string& destination);

}  // namespace kw

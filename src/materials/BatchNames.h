// Images of one batch (a `tga` run, the rows of a material compile) whose TGAs would share a
// name: "a.png", "a.jpg" and "sub/a.png" all become "a.tga" in the one output folder (and one
// material), so each would silently replace the one before. Such a batch is refused as a whole.
#pragma once

#include <string>
#include <vector>

namespace kw {

// The message naming every group of images that would give the same TGA (names compared
// without regard to letter case, as the game's file system does); empty when the names differ.
std::string SameTgaNameClash(const std::vector<std::string>& images);

}  // namespace kw

// Path helpers shared by every subsystem: slash conversion, the companion-file lookup that
// forgives letter case (models and projects often come from Windows), and the rule that keeps
// a file name taken from a stranger's file inside the output directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kw {

std::string ToForwardSlashes(std::string_view path);

// Case-insensitive ASCII comparison.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// An exact match wins; else a file in the same folder whose name differs only in letter case.
std::optional<std::string> FindFileIgnoringCase(const std::string& path);

// Turns a name read from a file ("sub\\body.smd", "C:\\x\\..\\y.smd", "/etc/passwd") into a
// relative path with forward slashes that cannot leave the folder it is joined to: drive letters,
// leading separators, "." and ".." parts are dropped. Empty when nothing is left.
std::string ContainedRelativePath(std::string_view name);

// folder + "/" + relative (no separator doubled; an empty folder gives the relative path).
std::string JoinPath(std::string_view folder, std::string_view relative);

// The file name part after the last slash or backslash.
std::string_view FileNamePart(std::string_view path);
// The path without the extension of its file name part (from the last ".").
std::string_view StripExtension(std::string_view path);

}  // namespace kw

// The key-value text at the end of a collision file: named blocks in braces holding "key"
// "value" pairs (and, in text a modeller added, further blocks). Read into a tree, and written
// back in the same shape for text the model compiler only copies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"
#include "decompiler/phy/CollisionModel.h"

namespace kw {

// Blocks nest at most this deep; deeper text is refused rather than followed.
inline constexpr int kMaxKeyValueDepth = 16;

// The entries of the text in order. Tokens are quoted strings (no escapes; a string must end on
// its own line), bare words and braces; neither kind of word may hold a control character. Refuses
// text whose braces do not match, a key without a value, and an unclosed string, naming the line.
Result<std::vector<KeyValueNode>> ParseKeyValueText(std::string_view text);

// The entries as text the parser reads back to the same tree: keys and values quoted (a block
// name that is a plain word bare), one entry per line, blocks indented by `indent` tabs.
std::string FormatKeyValueNodes(const std::vector<KeyValueNode>& nodes, int indent = 0);

}  // namespace kw

// Key values back as the QC's "$keyvalues" (and a sequence's "keyvalues" option). The compiler
// splits the block into tokens at blanks only: a brace touching a word stays part of it, and a
// token "}" (quoted or not) closes a block. It stores the entries of the outermost level bare
// and those inside a block quoted. So the stored text is parsed into its tree, and written as
// tokens the compiler splits and stores back as the same tree; what it cannot hold (a value that
// is a lone brace, an outermost word with blanks, braces or nothing in it) is left out with a
// note. Stored text that already splits the compiler's way is written as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw::qc {

struct KeyValueBlock {
  // "{ ... }" on one line; nothing when no entry can be written.
  std::optional<std::string> text;
  bool asStored = false;   // the stored text after its name, with its own blanks
  std::string storedName;  // "mdlkeyvalue" (or "$keyvalues") when the text is one named block
  std::vector<std::string> notes;  // what was left out, and why
};

// The block for the stored key-value text (named "mdlkeyvalue" by the compiler, or without the
// name, taken for the inside of the block).
KeyValueBlock KeyValueBlockFor(std::string_view stored);

}  // namespace kw::qc

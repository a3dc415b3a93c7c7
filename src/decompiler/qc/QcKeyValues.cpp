#include "decompiler/qc/QcKeyValues.h"

#include <algorithm>

#include "decompiler/phy/KeyValueText.h"

namespace kw::qc {
namespace {

constexpr std::string_view kStoredName = "mdlkeyvalue";
// Text stored by a compiler that kept the command's own name.
constexpr std::string_view kCommandName = "$keyvalues";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsControl(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// A word the compiler stores bare and reads back as the same word.
bool IsBareWord(std::string_view word) {
  return !word.empty() && std::none_of(word.begin(), word.end(), [](char c) {
    return IsBlank(c) || IsControl(c) || c == '{' || c == '}' || c == '"';
  });
}

// A word the compiler stores quoted: anything but a lone brace, which closes or opens a block.
bool IsQuotableWord(std::string_view word) {
  return word != "{" && word != "}" &&
         std::none_of(word.begin(), word.end(), [](char c) { return c == '"' || IsControl(c); });
}

// The entries the compiler can hold, at `depth` 0 for the outermost level; the others are named
// in `notes`.
std::vector<KeyValueNode> Writable(const std::vector<KeyValueNode>& nodes, int depth,
                                   std::vector<std::string>& notes) {
  std::vector<KeyValueNode> kept;
  auto fits = [depth](const std::string& word) {
    return depth == 0 ? IsBareWord(word) : IsQuotableWord(word);
  };
  for (const KeyValueNode& node : nodes) {
    if (!fits(node.key) || (!node.isBlock && !fits(node.value))) {
      notes.push_back("key values: the " + std::string(node.isBlock ? "block \"" : "entry \"") +
                      node.key + "\" cannot be written so that the compiler reads it back; " +
                      "not written");
      continue;
    }
    KeyValueNode copy = node;
    if (node.isBlock) copy.children = Writable(node.children, depth + 1, notes);
    kept.push_back(std::move(copy));
  }
  return kept;
}

void AppendWord(std::string& out, const std::string& word, int depth) {
  if (depth == 0) {
    out += word;
  } else {
    out += '"';
    out += word;
    out += '"';
  }
}

void AppendTokens(std::string& out, const std::vector<KeyValueNode>& nodes, int depth) {
  for (const KeyValueNode& node : nodes) {
    out += ' ';
    AppendWord(out, node.key, depth);
    out += ' ';
    if (node.isBlock) {
      out += '{';
      AppendTokens(out, node.children, depth + 1);
      out += " }";
    } else {
      AppendWord(out, node.value, depth);
    }
  }
}

// True when the compiler splits `text` into the tokens the parser reads from it: every brace
// stands alone, and every quoted string is followed by a blank or the end.
bool SplitsAlike(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    if (IsBlank(text[at])) {
      ++at;
      continue;
    }
    size_t end;
    if (text[at] == '"') {
      end = text.find('"', at + 1);
      if (end == std::string_view::npos) return false;
      ++end;
      if (end < text.size() && !IsBlank(text[end])) return false;
    } else {
      end = at;
      while (end < text.size() && !IsBlank(text[end])) ++end;
      const std::string_view word = text.substr(at, end - at);
      if (word != "{" && word != "}" && word.find_first_of("{}\"") != std::string_view::npos)
        return false;
    }
    at = end;
  }
  return true;
}

bool SameTree(const std::vector<KeyValueNode>& a, const std::vector<KeyValueNode>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].key != b[i].key || a[i].value != b[i].value || a[i].isBlock != b[i].isBlock ||
        !SameTree(a[i].children, b[i].children))
      return false;
  return true;
}

}  // namespace

KeyValueBlock KeyValueBlockFor(std::string_view stored) {
  KeyValueBlock block;
  Result<std::vector<KeyValueNode>> tree = ParseKeyValueText(stored);
  if (!tree) {
    block.notes.push_back("key values: " + tree.error() + "; not written");
    return block;
  }
  // The compiler's own text is one block under its name; any other text is the inside.
  const auto named = std::find_if(tree->begin(), tree->end(), [](const KeyValueNode& n) {
    return n.isBlock && (n.key == kStoredName || n.key == kCommandName);
  });
  std::vector<KeyValueNode> inside;
  std::string_view body = stored;
  if (named != tree->end()) {
    inside = named->children;
    for (const KeyValueNode& other : *tree)
      if (&other != &*named)
        block.notes.push_back("key values: \"" + other.key +
                              "\" stands outside the \"mdlkeyvalue\" block; not written");
    block.storedName = named->key;
    if (tree->size() == 1) body = stored.substr(stored.find(named->key) + named->key.size());
  } else {
    inside = *tree;
  }
  std::vector<KeyValueNode> kept = Writable(inside, 0, block.notes);
  // An empty block is written as one; a block whose every entry was left out is not.
  if (kept.empty() && !inside.empty()) return block;

  // Text that needs no change keeps its own spacing, one line.
  if (block.notes.empty() && named != tree->end() && tree->size() == 1 && SplitsAlike(body)) {
    std::string text(body);
    std::replace_if(text.begin(), text.end(), IsControl, ' ');
    Result<std::vector<KeyValueNode>> again = ParseKeyValueText(std::string(kStoredName) + text);
    if (again && again->size() == 1 && SameTree((*again)[0].children, kept)) {
      block.text = std::move(text);
      block.asStored = true;
      return block;
    }
  }
  std::string text = "{";
  AppendTokens(text, kept, 0);
  text += " }";
  block.text = std::move(text);
  return block;
}

}  // namespace kw::qc

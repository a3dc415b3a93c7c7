#include "decompiler/phy/KeyValueText.h"

#include <cctype>
#include <cstddef>

namespace kw {
namespace {

// The text is a view into the parsed source, so a token must not outlive it.
struct Token {
  enum Kind { Word, Open, Close, End } kind = End;
  std::string_view text;
  int line = 1;
};

std::string AtLine(int line) {
  return " at line " + std::to_string(line);
}

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}

  Result<Token> Next() {
    SkipSpace();
    Token t;
    t.line = line_;
    if (at_ >= text_.size()) return t;
    char c = text_[at_];
    if (c == '{' || c == '}') {
      t.kind = c == '{' ? Token::Open : Token::Close;
      t.text = text_.substr(at_++, 1);
      return t;
    }
    t.kind = Token::Word;
    if (c == '"') return QuotedString(t);
    size_t start = at_;
    while (at_ < text_.size() && !IsSpace(text_[at_]) && text_[at_] != '{' && text_[at_] != '}' &&
           text_[at_] != '"') {
      if (IsControl(text_[at_]))
        return Fail(ErrorKind::Damaged,
                    "a control character" + AtLine(t.line) + " stands in a word");
      ++at_;
    }
    t.text = text_.substr(start, at_ - start);
    return t;
  }

 private:
  // A name with a line break or a control character could not come from a QC file, and would
  // break the line it is written back into.
  static bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  void SkipSpace() {
    while (at_ < text_.size() && IsSpace(text_[at_])) {
      if (text_[at_] == '\n') ++line_;
      ++at_;
    }
  }
  Result<Token> QuotedString(Token t) {
    size_t start = ++at_;
    while (at_ < text_.size() && text_[at_] != '"') {
      if (IsControl(text_[at_]))
        return Fail(ErrorKind::Damaged,
                    "a quoted string" + AtLine(t.line) + " is not closed on its line");
      ++at_;
    }
    if (at_ >= text_.size())
      return Fail(ErrorKind::Damaged,
                  "a quoted string" + AtLine(t.line) + " is not closed before the end");
    t.text = text_.substr(start, at_ - start);
    ++at_;
    return t;
  }

  std::string_view text_;
  size_t at_ = 0;
  int line_ = 1;
};

// Reads entries up to the closing brace (depth > 0) or the end of the text (depth 0).
Status ParseEntries(Tokenizer& tokens, int depth, int openedAt, std::vector<KeyValueNode>& out) {
  for (;;) {
    Result<Token> key = tokens.Next();
    if (!key) return key.failure();
    if (key->kind == Token::End) {
      if (depth == 0) return Ok();
      return Fail(ErrorKind::Damaged, "a block opened" + AtLine(openedAt) + " is not closed");
    }
    if (key->kind == Token::Close) {
      if (depth > 0) return Ok();
      return Fail(ErrorKind::Damaged,
                  "a closing brace" + AtLine(key->line) + " has no block to close");
    }
    if (key->kind == Token::Open)
      return Fail(ErrorKind::Damaged, "a block" + AtLine(key->line) + " has no name");
    Result<Token> value = tokens.Next();
    if (!value) return value.failure();
    KeyValueNode node;
    node.key = std::string(key->text);
    if (value->kind == Token::Word) {
      node.value = std::string(value->text);
    } else if (value->kind == Token::Open) {
      if (depth + 1 > kMaxKeyValueDepth)
        return Fail(ErrorKind::Refused, "blocks" + AtLine(value->line) + " nest deeper than " +
                                            std::to_string(kMaxKeyValueDepth));
      node.isBlock = true;
      if (Status s = ParseEntries(tokens, depth + 1, value->line, node.children); !s) return s;
    } else {
      return Fail(ErrorKind::Damaged,
                  "the key \"" + node.key + "\"" + AtLine(key->line) + " has no value");
    }
    out.push_back(std::move(node));
  }
}

// A block name that is a plain word is written bare, as the model compiler writes its own.
bool IsPlainWord(const std::string& text) {
  // An empty name written bare would vanish and leave a block without a name, so it gets quotes.
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-')
      return false;
  return true;
}

// Escapes nothing: the text must hold no quote, which is true of words from the Tokenizer.
void Quote(std::string& out, const std::string& text) {
  out.push_back('"');
  out.append(text);
  out.push_back('"');
}

}  // namespace

Result<std::vector<KeyValueNode>> ParseKeyValueText(std::string_view text) {
  Tokenizer tokens(text);
  std::vector<KeyValueNode> nodes;
  if (Status s = ParseEntries(tokens, 0, 1, nodes); !s) return s.failure();
  return nodes;
}

std::string FormatKeyValueNodes(const std::vector<KeyValueNode>& nodes, int indent) {
  std::string out;
  for (const KeyValueNode& node : nodes) {
    // The indent must not be negative, as the cast would make it a huge count.
    out.append(static_cast<size_t>(indent), '\t');
    if (node.isBlock && IsPlainWord(node.key))
      out.append(node.key);
    else
      Quote(out, node.key);
    if (node.isBlock) {
      out.append(" {\n");
      out.append(FormatKeyValueNodes(node.children, indent + 1));
      out.append(static_cast<size_t>(indent), '\t');
      out.append("}\n");
    } else {
      out.push_back(' ');
      Quote(out, node.value);
      out.push_back('\n');
    }
  }
  return out;
}

}  // namespace kw

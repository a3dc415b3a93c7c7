// SmdTokens: splits a line into tokens the way the classic C tokenizer does: runs of separator
// characters are skipped, and each call may name its own separators.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string_view>

namespace kw {

class SeparatorSet {
 public:
  constexpr explicit SeparatorSet(std::string_view characters) : table_{} {
    for (char c : characters) table_[static_cast<unsigned char>(c)] = true;
  }
  constexpr bool Contains(char c) const { return table_[static_cast<unsigned char>(c)]; }

 private:
  std::array<bool, 256> table_;
};

inline constexpr SeparatorSet kSpaceOnly(" ");
inline constexpr SeparatorSet kSpaceTabReturn(" \t\r");
inline constexpr SeparatorSet kQuoteTabReturn("\"\t\r");

class SmdTokens {
 public:
  explicit SmdTokens(std::string_view line) : rest_(line) {}

  // The next token, skipping leading separators; the separator that ends it is consumed.
  // False when only separators are left.
  bool Next(const SeparatorSet& separators, std::string_view& token) {
    size_t i = 0;
    while (i < rest_.size() && separators.Contains(rest_[i])) ++i;
    if (i == rest_.size()) {
      rest_ = {};
      return false;
    }
    size_t end = i;
    while (end < rest_.size() && !separators.Contains(rest_[end])) ++end;
    token = rest_.substr(i, end - i);
    rest_.remove_prefix(end < rest_.size() ? end + 1 : end);
    return true;
  }

  bool Skip(const SeparatorSet& separators) {
    std::string_view ignored;
    return Next(separators, ignored);
  }

 private:
  std::string_view rest_;
};

// The integer at the head of a token as the C library's atoi reads it (leading white space,
// a sign, digits), saturated instead of overflowing.
inline int64_t LeadingInteger(std::string_view text) {
  size_t i = 0;
  auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value < INT32_MAX) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

}  // namespace kw

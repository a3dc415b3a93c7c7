#include "decompiler/qc/QcToken.h"

#include <algorithm>
#include <cstring>

namespace kw::qc {
namespace {

bool BareCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return c != '\0' && std::strchr("_.-+@!?()[]&^~=,:'*<>|", c) != nullptr;
}

bool Unquotable(char c) {
  const auto u = static_cast<unsigned char>(c);
  return c == '"' || u < 0x20 || u == 0x7F;
}

}  // namespace

bool IsBareWord(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), BareCharacter);
}

std::string Word(std::string_view name) {
  if (IsBareWord(name)) return std::string(name);
  std::string quoted = "\"";
  for (char c : name) quoted += Unquotable(c) ? '_' : c;
  return quoted + '"';
}

std::string BareWord(std::string_view name, std::string_view empty) {
  if (name.empty()) return std::string(empty);
  std::string bare(name);
  for (char& c : bare)
    if (!BareCharacter(c)) c = '_';
  return bare;
}

}  // namespace kw::qc

#include "decompiler/DecompileContext.h"

#include "common/Format.h"
#include "decompiler/loader/LoadedModel.h"

namespace kw {

namespace {

// A name as a person can read it in the log: quotes, backslashes and unprintable bytes escaped.
std::string Readable(std::string_view name) {
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      out += StrPrintf("\\x%02X", u);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void DecompileContext::LogNameChanges() {
  for (const LoadedModel::NameChange& change : model.TakeNameChanges())
    AppendLog("Name \"" + Readable(change.stored) + "\" is written as \"" +
              Readable(change.written) + "\"\r\n");
}

}  // namespace kw

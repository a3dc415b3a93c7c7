#include "modelview/gl/GlApi.h"

namespace kw {

bool GlApi::Load(const std::function<void*(const char*)>& resolve, std::string* missing) {
#define KW_GL_LOAD(type, name)                        \
  name = reinterpret_cast<type>(resolve("gl" #name)); \
  if (!name) {                                        \
    if (missing) *missing = "gl" #name;               \
    return false;                                     \
  }
  KW_GL_FUNCTIONS(KW_GL_LOAD)
#undef KW_GL_LOAD
  return true;
}

}  // namespace kw

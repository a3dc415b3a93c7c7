// Readable, stable names for table-driven test cases: the case's `what` text reduced to letters
// and digits (ctest lists cases by name, so a name must not change between runs).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace kw::test {

struct CaseName {
  template <class Param>
  std::string operator()(const testing::TestParamInfo<Param>& info) const {
    std::string name;
    bool upper = true;
    for (const char* c = info.param.what; *c; ++c) {
      if (std::isalnum(static_cast<unsigned char>(*c))) {
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
      } else {
        upper = true;
      }
    }
    return name + "_" + std::to_string(info.index);
  }
};

}  // namespace kw::test

// The "RegServer" and "UnregServer" switches (after "-" or "/", any letter case). There is no COM
// here to register with, so either one ends the program at once, without a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kw {

bool IsRegistrationSwitch(std::string_view argument);
bool HasRegistrationSwitch(const std::vector<std::string>& arguments);

}  // namespace kw

/*
 * Recognises the two registration switches by checking the leading character and then comparing
 * the rest without regard to case.
 */
#include "app/RegistrationSwitch.h"

#include "common/Paths.h"

namespace kw {

bool IsRegistrationSwitch(std::string_view argument) {
  // The length test comes first, so argument[0] is never read from an empty string.
  if (argument.size() < 2 || (argument[0] != '-' && argument[0] != '/')) return false;
  std::string_view name = argument.substr(1);
  return EqualsIgnoringCase(name, "RegServer") || EqualsIgnoringCase(name, "UnregServer");
}

bool HasRegistrationSwitch(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments)
    if (IsRegistrationSwitch(argument)) return true;
  return false;
}

}  // namespace kw

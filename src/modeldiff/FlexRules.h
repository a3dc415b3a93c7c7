// The flex rules of a model evaluated for given controller values: every descriptor's weight,
// as the rules' stack programs compute it. Two models whose rules give the same weights for
// the same controller settings drive their flexes alike, however the expressions were written.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "decompiler/loader/LoadedModel.h"

namespace kw {

// Descriptor name -> weight, for the controller values `value(controller name)` gives.
std::map<std::string, double> EvaluateFlexRules(
    const LoadedModel& m, const std::function<double(std::string_view controller)>& value);

}  // namespace kw

// The whole report of a model diff as one JSON object: the two paths, the verdict, what was
// compared and every property that differs.
#pragma once

#include <string>

#include "modeldiff/DiffReport.h"

namespace kw {

std::string ReportJson(const DiffReport& report);

}  // namespace kw

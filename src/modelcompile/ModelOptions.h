// ModelOptions: the model options shared by the model compile page, the QC compile page and the
// option dialogs. One record per run, owned by the application's start-up.
#pragma once

#include <cstdint>
#include <string>

namespace kw {

class SettingsStore;

struct ModelOptions {
  double scale = 1.0;
  std::string propPhysicsType = "metal.small";
  double mass = 100.0;
  int32_t studiomdlFlags = 0;
  std::string surfaceProp = "metal";
  std::string additionalQc;  // kept and stored, never edited or emitted
  bool operator==(const ModelOptions&) const = default;
};

// The options as the settings hold them at start ("Scale" and "Mass" are texts read with strtod).
ModelOptions ReadModelOptionsSettings(const SettingsStore& settings);

// The leading number of a text, as strtod reads it; 0.0 when there is none.
double ParseDouble(const std::string& text);

}  // namespace kw
